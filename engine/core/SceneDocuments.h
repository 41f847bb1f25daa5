#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Scene and prefab files read and parsed ahead of their load (by a read-ahead thread while the
// window is made), kept by file until the scene loader reads that file: the loader then takes
// the parsed document instead of reading and parsing the file again. Each document is taken
// once, so a later load of the same file reads it afresh. Used from the main thread only.
class SceneDocuments {
public:
    using Json = nlohmann::json;

    // Parses the text of a scene or prefab file as the scene loader does (comments allowed, the
    // loader's bound on nesting); nullopt with `error` set when it would refuse it.
    static std::optional<Json> Parse(std::string_view text, std::string& error);

    // Keeps `document`, parsed by Parse from the file at `path`, for the next read of that file.
    static void Add(const std::string& path, Json document);
    // The document kept for the file at `path`, handed over and forgotten; nullopt when none is.
    static std::optional<Json> Take(const std::string& path);
    // Forgets every document not taken (once the scene they were read for is loaded).
    static void Clear();
};

}  // namespace engine
