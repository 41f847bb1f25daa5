#pragma once

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Builds scenes and prefab instances from JSON files.
//
// A scene file is {"scene": name?, "objects": [object...]}; an object is
//   {"name", "tag"?, "layer"?, "active"?, "position"?, "euler"?, "scale"?,
//    "components": [{"type", "enabled"?, "fields"?: {...}}]?, "children": [object...]?}
// or a prefab instance {"prefab": "prefabs/x.json", "name"?, "active"?, "position"?, ...,
//   "overrides": [{"path": "Child/Path", "active"?, "component"?, "fields"?, "components"?}]?,
//   "children": [...]?}; an override's "components" adds components to that child. A prefab
// file is {"object": object}.
// References are object paths: "/Root/Child" from the scene root, "./Child" from the root
// of the file they are written in (a prefab's root for its own references; "." alone is that
// root). Every unknown type, field, method or path is an error naming the file and the
// object path, and the whole scene is refused. Prefab paths must stay inside the asset folder,
// and objects may nest at most kMaxObjectDepth levels (prefab instances counted in place).
class SceneLoader {
public:
    // The deepest an object may sit below the scene root (a root object is at depth 1).
    static constexpr int kMaxObjectDepth = 256;
    // The deepest a scene or prefab file's JSON may nest: each level of objects takes two levels
    // (the object and its "children" list); the rest leaves room for field values.
    static constexpr int kMaxFileJsonDepth = 4 * kMaxObjectDepth;

    // Builds a scene from a file; no creation hook runs yet. Throws SceneLoadError.
    static std::unique_ptr<Scene> LoadFile(const std::string& path, const std::string& sceneName, int buildIndex);
    // Builds a scene from parsed JSON; `fileLabel` names it in errors.
    static std::unique_ptr<Scene> LoadJson(const Json& document, const std::string& fileLabel,
                                           const std::string& sceneName, int buildIndex);
    // Builds an instance of a prefab file under `parent` (or at the active scene's root)
    // and activates it. Throws SceneLoadError.
    static GameObject& Instantiate(const std::string& prefabPath, GameObject* parent = nullptr);

private:
    class FileContext;
    class Builder;
};

// Resolves paths against the loaded scenes at once: for calls made while the game runs
// (harness invokes, bindings with object arguments).
class RuntimeLoadContext : public LoadContext {
public:
    void DeferObject(const std::string& path, std::function<void(GameObject&)> assign) override;
    void Error(const std::string& message) override;
    std::string AssetPath(const std::string& relative) override;
    // Throws std::runtime_error with the first error, if any.
    void ThrowIfFailed() const;

private:
    std::string firstError_;
};

// Finds an object by "/Root/Child" path in the loaded scenes (active scene first).
GameObject* FindByPathInLoadedScenes(std::string_view path);

}  // namespace engine
