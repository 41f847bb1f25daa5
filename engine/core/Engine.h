#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;

// The component engine: owns the scenes, the clock, the scheduler and the systems, and runs
// the frame. One engine exists at a time; Engine::Get returns it.
//
// Frame order: 1 input; 2 fixed steps (FixedUpdate, physics, contacts); 3 Start; 4 Update;
// 5 delayed calls, then routines; 6 tweens and animators, then LateUpdate; 7 render;
// 8 end-of-frame routines, destroys, scene switch.
class Engine {
public:
    struct Options {
        bool headless = true;
    };

    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Returns the running engine; throws std::logic_error when there is none.
    static Engine& Get();
    static Engine* TryGet();

    // Runs one frame whose real duration was `frameSeconds`.
    void Frame(double frameSeconds);

    bool headless() const { return options_.headless; }
    TimeState& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }

    // Adds a system; the engine owns it.
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    // Returns the first system of type T, or nullptr.
    template <class T>
    T* GetSystem() const {
        for (const auto& system : systems_) {
            if (auto* match = dynamic_cast<T*>(system.get())) return match;
        }
        return nullptr;
    }

    // The systems in the order their phases run.
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

    // Asks the run to end after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Runs `body` for `who`; an error is written as one line naming the component (or
    // object) and the operation, and the caller goes on. Returns false after an error.
    template <class F>
    static bool Guard(const Object* who, std::string_view operation, F&& body) {
        try {
            body();
            return true;
        } catch (...) {
            ReportFailure(who, operation);
            return false;
        }
    }
    // Writes the error line for the exception being handled.
    static void ReportFailure(const Object* who, std::string_view operation);

    // Hierarchy and lifecycle hooks, called by GameObject and Component.
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void ComponentAdded(Component& component);
    void ComponentEnabledChanged(Component& component);
    // Takes a component that is being freed off every list that still holds it.
    void ComponentFreed(Component& component);
    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    // Destroys a subtree now (scene unload, shutdown): OnDisable, then OnDestroy.
    void DestroyTreeNow(std::unique_ptr<GameObject> object);
    // Notifies the systems that a scene is going away.
    void NotifySceneUnloading(Scene& scene);

    // The window gained or lost focus (a minimised window has lost it). On a change, every active
    // and enabled component of the loaded scenes hears OnApplicationFocus, each call guarded.
    // The window reports it; a headless run has focus from start to end unless told otherwise.
    void SetApplicationFocus(bool hasFocus);
    bool applicationFocused() const { return focused_; }

    // Number of components waiting for Start (for tests).
    std::size_t PendingStartCount() const { return startQueue_.size(); }

private:
    class DispatchList;

    // Calls every system in the order added; a system added meanwhile joins at the end.
    template <class F>
    void ForEachSystem(const char* operation, F&& call) {
        for (std::size_t i = 0; i < systems_.size(); ++i) {
            EngineSystem& system = *systems_[i];
            Guard(nullptr, operation, [&] { call(system); });
        }
    }
    void RunFixedSteps();
    void RunStarts();
    void RunDispatch(int list, void (Component::*hook)(), const char* name);
    void RunDestroys();
    void Enlist(Component& component);
    void Delist(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void CallOnDestroy(GameObject& object);

    Options options_;
    TimeState time_;
    Scheduler scheduler_;
    SceneManager scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::unique_ptr<DispatchList>> lists_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    bool quitRequested_ = false;
    bool focused_ = true;
};

// Requests a scene load by name or build position at the end of the frame.
void LoadScene(std::string_view name);
void LoadScene(int buildIndex);
// Starts a background load by name or build position.
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

}  // namespace engine
