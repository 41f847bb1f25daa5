/*
 * Holds parsed documents in a process-wide map until they are collected by file path. Parse stores
 * nothing itself; Add stores a document, and Take moves it out and drops the entry, so a second
 * Take finds nothing until the next Add.
 */
#include "engine/core/SceneDocuments.h"

#include <filesystem>
#include <map>

#include "engine/core/JsonReader.h"
#include "engine/core/SceneLoader.h"

namespace engine {
namespace {

// By the file's absolute path with "." and ".." taken out, as the loader names prefab files.
std::string Key(const std::string& path) {
    std::error_code ignored;
    // Works on the path's text without resolving links: "a/../b.json" and "b.json" give the same
    // key.
    return std::filesystem::absolute(path, ignored).lexically_normal().string();
}

std::map<std::string, nlohmann::json>& Kept() {
    static std::map<std::string, nlohmann::json> documents;
    return documents;
}

}  // namespace

std::optional<SceneDocuments::Json> SceneDocuments::Parse(std::string_view text, std::string& error) {
    return JsonReader::Parse(text, error, {.maxDepth = SceneLoader::kMaxFileJsonDepth, .comments = true});
}

void SceneDocuments::Add(const std::string& path, Json document) {
    // A second Add for the same file replaces the document kept before.
    Kept().insert_or_assign(Key(path), std::move(document));
}

std::optional<SceneDocuments::Json> SceneDocuments::Take(const std::string& path) {
    auto found = Kept().find(Key(path));
    if (found == Kept().end()) return std::nullopt;
    // Moved out before the erase, which destroys the map's entry.
    std::optional<Json> document = std::move(found->second);
    Kept().erase(found);
    return document;
}

void SceneDocuments::Clear() { Kept().clear(); }

}  // namespace engine
