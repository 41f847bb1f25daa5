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

// The first component of `type` on that object (with "type", "enabled" and "fields"); nullptr
// when there is none.
const nlohmann::json* DumpComponent(const nlohmann::json& dump, const std::string& path, const std::string& type,
                                    const std::string& scene = "");

// The registered fields of that component; throws std::runtime_error when there is none.
const nlohmann::json& DumpFields(const nlohmann::json& dump, const std::string& path, const std::string& type,
                                 const std::string& scene = "");

// Whether that object is active itself; throws std::runtime_error when it is missing.
bool DumpActiveSelf(const nlohmann::json& dump, const std::string& path);

// Whether that object is active in the hierarchy (false when it is missing).
bool DumpActive(const nlohmann::json& dump, const std::string& path);

}  // namespace testsupport
