#pragma once
// Reading the state dump (--dump, --dump-at) that the game writes: one JSON object with every
// object of every loaded scene.

#include <nlohmann/json.hpp>
#include <string>

namespace testsupport {

// Parses a dump file; a missing or unreadable file gives null.
nlohmann::json ReadDump(const std::string& path);

// The object at `path` (e.g. "/Canvas/GameOverPanel") in `scene`, or in any scene when `scene` is
// empty; nullptr when the dump has none.
const nlohmann::json* DumpObject(const nlohmann::json& dump, const std::string& path, const std::string& scene = "");

// The registered fields of the first component of `type` on that object; null when there is none.
nlohmann::json DumpFields(const nlohmann::json& dump, const std::string& path, const std::string& type);

// Whether that object is active in the hierarchy (false when it is missing).
bool DumpActive(const nlohmann::json& dump, const std::string& path);

}  // namespace testsupport
