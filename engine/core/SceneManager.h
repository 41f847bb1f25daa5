#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// One row of the build table: a scene's name, the other names that reach it, and its file
// relative to the asset folder.
struct BuildEntry {
    std::string name;
    std::string file;
    std::vector<std::string> aliases;
};

// Progress of a background load. The old scene keeps running for at least one frame.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

// The build table, the loaded scenes and the moves between them. A requested load takes
// effect at the end of the frame; an unknown name logs an error and the scene stays.
class SceneManager {
public:
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    SceneManager();
    ~SceneManager();

    void SetBuildTable(std::vector<BuildEntry> entries);
    const std::vector<BuildEntry>& BuildTable() const { return table_; }
    // Finds a build position by name or alias; -1 when unknown.
    int BuildIndexOf(std::string_view name) const;

    // Requests a load by name or alias at the end of the frame.
    void LoadScene(std::string_view name);
    // Requests a load by build position at the end of the frame.
    void LoadScene(int buildIndex);
    // Requests a background load; the switch happens at the end of a later frame.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    // Loads a build position now (start-up); returns false after logging why.
    bool LoadNow(int buildIndex);
    // Loads a scene file that is not in the build table now (fixtures); returns false after
    // logging why.
    bool LoadFileNow(const std::string& path);

    // The scene being played, or nullptr before the first load.
    Scene* ActiveScene() const { return active_.get(); }
    Scene& PersistentScene() { return *persistent_; }
    // The active scene (when there is one) followed by the persistent scene.
    std::vector<Scene*> LoadedScenes() const;
    // True while a load is pending.
    bool LoadPending() const { return pending_.has_value(); }

    // Applies a pending load; called by the engine at the end of each frame.
    void ApplyPendingLoad();
    // Unloads everything (engine shutdown).
    void UnloadAll();

private:
    struct Pending {
        int buildIndex;
        std::shared_ptr<AsyncOperation> operation;  // null for an immediate load
        bool prepared = false;
    };

    bool Request(int buildIndex, std::shared_ptr<AsyncOperation> operation);
    bool Switch(std::unique_ptr<Scene> next);

    std::vector<BuildEntry> table_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<Pending> pending_;
};

}  // namespace engine
