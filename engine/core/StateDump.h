#pragma once

#include <functional>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {

// Writes the engine state as one JSON object: clock, scenes and every object with its
// components' registered fields. Other layers add their own top-level entries.
class StateDump {
public:
    using Section = std::function<Json()>;
    // Adds (or replaces) a top-level entry computed at dump time.
    static void AddSection(const std::string& key, Section section);
    static void ClearSections();
    // Builds the dump of the running engine.
    static Json Build();
    // Writes the dump to a file; returns false after logging an error.
    static bool WriteFile(const std::string& path);
    // Returns one object's entry.
    static Json DescribeObject(const GameObject& object, const std::string& sceneName);
};

}  // namespace engine
