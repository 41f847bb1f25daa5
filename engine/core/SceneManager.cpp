/*
 * Switches between scenes by build position, name or file, beside one persistent scene that a
 * switch leaves alone. LoadScene and LoadSceneAsync only record a request; ApplyPendingLoad
 * carries it out later, so the asking object is not destroyed inside its own call. The next scene
 * is loaded in full before Switch unloads the old one, so a failed load leaves the current scene
 * in place. LoadNow and LoadFileNow do both steps at once, bypassing the request.
 */
#include "engine/core/SceneManager.h"


#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace engine {
namespace {

void LogLoadFailure(const std::string& what) {
    // One line per problem, so each names its file and object.
    std::size_t start = 0;
    // For "a\nb" the two rounds log "a" and "b"; start then becomes 4, past the size of 3, and the
    // loop ends. Empty lines are skipped.
    while (start <= what.size()) {
        std::size_t end = what.find('\n', start);
        if (end == std::string::npos) end = what.size();
        if (end > start) Log::Error(what.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>(kPersistentSceneName, -1)) {
    persistent_->isLoaded_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildTable(std::vector<BuildEntry> entries) { table_ = std::move(entries); }

// Names and aliases are tried entry by entry, so an alias of an earlier entry wins over the name
// of a later one.
int SceneManager::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < table_.size(); ++i) {
        if (table_[i].name == name) return static_cast<int>(i);
        for (const std::string& alias : table_[i].aliases) {
            if (alias == name) return static_cast<int>(i);
        }
    }
    return -1;
}

void SceneManager::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("scene \"" + std::string(name) + "\" is not in the build; staying in the current scene");
        return;
    }
    Request(index, nullptr);
}

void SceneManager::LoadScene(int buildIndex) { Request(buildIndex, nullptr); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("scene \"" + std::string(name) + "\" is not in the build; staying in the current scene");
        return operation;
    }
    Request(index, operation);
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto operation = std::make_shared<AsyncOperation>();
    Request(buildIndex, operation);
    return operation;
}

bool SceneManager::Request(int buildIndex, std::shared_ptr<AsyncOperation> operation) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(table_.size())) {
        Log::Error("scene at build position " + std::to_string(buildIndex) +
                   " is not in the build; staying in the current scene");
        return false;
    }
    // One request is kept at a time, so a later one replaces an earlier one that has not been
    // applied.
    pending_ = Pending{buildIndex, std::move(operation), false};
    return true;
}

void SceneManager::ApplyPendingLoad() {
    if (!pending_) return;
    // A request with an operation takes two calls: the first marks it prepared and returns, the
    // second loads. A plain request loads on the first call.
    if (pending_->operation && !pending_->prepared) {
        // A background load lets the old scene run at least one more frame.
        pending_->prepared = true;
        pending_->operation->progress_ = 0.9f;
        return;
    }
    // Taken out before the load because hooks run by Switch may request another scene. That
    // request lands in pending_ and waits for the next call; clearing pending_ afterwards would
    // lose it.
    Pending pending = std::move(*pending_);
    pending_.reset();
    const BuildEntry& entry = table_[static_cast<std::size_t>(pending.buildIndex)];
    std::unique_ptr<Scene> next;
    try {
        next = SceneLoader::LoadFile(Assets::Resolve(entry.file), entry.name, pending.buildIndex);
    } catch (const std::exception& e) {
        LogLoadFailure(e.what());
        Log::Error("scene \"" + entry.name + "\" could not be loaded; staying in the current scene");
        return;
    }
    Switch(std::move(next));
    // Marked done after Switch, so whoever sees it finds the new scene active and its roots
    // activated.
    if (pending.operation) {
        pending.operation->progress_ = 1;
        pending.operation->done_ = true;
    }
}

bool SceneManager::LoadNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(table_.size())) {
        Log::Error("scene at build position " + std::to_string(buildIndex) + " is not in the build");
        return false;
    }
    const BuildEntry& entry = table_[static_cast<std::size_t>(buildIndex)];
    try {
        return Switch(SceneLoader::LoadFile(Assets::Resolve(entry.file), entry.name, buildIndex));
    } catch (const std::exception& e) {
        LogLoadFailure(e.what());
        return false;
    }
}

// Build position -1 marks a scene outside the table; the path is used as given, without
// Assets::Resolve.
bool SceneManager::LoadFileNow(const std::string& path) {
    try {
        // The file's own "scene" entry names it, else its file name.
        return Switch(SceneLoader::LoadFile(path, "", -1));
    } catch (const std::exception& e) {
        LogLoadFailure(e.what());
        return false;
    }
}

bool SceneManager::Switch(std::unique_ptr<Scene> next) {
    Engine& engine = Engine::Get();
    if (active_) {
        engine.NotifySceneUnloading(*active_);
        // Takes the front root until none is left instead of iterating, since hooks run by the
        // destruction may add or remove roots.
        while (!active_->roots_.empty()) {
            GameObject& root = *active_->roots_.front();
            engine.DestroyTreeNow(active_->RemoveRoot(root));
        }
        active_.reset();
    }
    active_ = std::move(next);
    active_->isLoaded_ = true;
    // Every Awake and OnEnable of the scene runs here; Start waits for the start phase. The roots
    // are taken first: a root that moves itself to the persistent scene or is destroyed while it
    // wakes up must not make the loop skip or lose the roots after it.
    std::vector<Ref<GameObject>> roots;
    roots.reserve(active_->roots_.size());
    for (const auto& root : active_->roots_) roots.emplace_back(root.get());
    for (const Ref<GameObject>& root : roots) {
        if (GameObject* object = root.Get()) engine.ActivateTree(*object);
    }
    return true;
}

// Active scene first: FindByPathInLoadedScenes takes the first match and depends on this order.
std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> scenes;
    if (active_) scenes.push_back(active_.get());
    scenes.push_back(persistent_.get());
    return scenes;
}

void SceneManager::UnloadAll() {
    // May be null when the engine is already gone; the objects are then freed without its notice
    // or teardown.
    Engine* engine = Engine::TryGet();
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        if (!scene) continue;
        if (engine) engine->NotifySceneUnloading(*scene);
        while (!scene->roots_.empty()) {
            GameObject& root = *scene->roots_.front();
            if (engine) engine->DestroyTreeNow(scene->RemoveRoot(root));
            else scene->RemoveRoot(root).reset();
        }
    }
    active_.reset();
    pending_.reset();
}

}  // namespace engine
