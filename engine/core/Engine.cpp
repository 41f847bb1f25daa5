/*
 * Drives the game frame by frame: it advances the clocks, runs fixed steps, starts, updates,
 * scheduled work and rendering in a set order, then carries out queued destroys and a pending
 * scene load. Activation and enabling decide which components take part. A newly enabled component
 * waits in the start queue, and joins the dispatch lists its type has hooks for once Start has
 * run. Disabling takes it off them at once. One engine exists at a time, reached through Get() or
 * TryGet().
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

// These values index lists_, kListFlags and Component::dispatchSlot_ alike, so all of them must
// keep the same order.
enum ListIndex { kUpdateList = 0, kFixedUpdateList = 1, kLateUpdateList = 2 };
constexpr unsigned kListFlags[3] = {kHasUpdate, kHasFixedUpdate, kHasLateUpdate};

// Floating error in summed frame times must not drop a fixed step or a due call.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

// Components called every frame for one hook, in the order they joined. Removal leaves a
// hole that is swept after the pass, so a callback may enable or disable others safely.
class Engine::DispatchList {
public:
    explicit DispatchList(int index) : index_(index) {}

    // A component added during a pass lands at the end and is still called in that pass, because
    // ForEach rereads the size on each turn.
    void Add(Component& component) {
        component.dispatchSlot_[index_] = static_cast<int>(items_.size());
        items_.push_back(&component);
    }
    // A slot of -1 means not listed, which makes repeated removal harmless: a component may be
    // delisted on disable and again when freed.
    void Remove(Component& component) {
        int slot = component.dispatchSlot_[index_];
        if (slot < 0) return;
        items_[static_cast<std::size_t>(slot)] = nullptr;
        component.dispatchSlot_[index_] = -1;
        ++holes_;
    }
    // iterating_ counts nested passes, so only the outermost one compacts; moving entries under a
    // running loop would skip or repeat components.
    template <class F>
    void ForEach(F&& call) {
        ++iterating_;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (Component* component = items_[i]) call(*component);
        }
        --iterating_;
        if (iterating_ == 0 && holes_ > 0) Compact();
    }

private:
    // Entries keep their order and get their new slot written back. From [A, hole, C], C moves
    // from slot 2 to 1, and a later Remove must clear slot 1.
    void Compact() {
        std::size_t kept = 0;
        for (Component* component : items_) {
            if (!component) continue;
            component->dispatchSlot_[index_] = static_cast<int>(kept);
            items_[kept++] = component;
        }
        items_.resize(kept);
        holes_ = 0;
    }

    int index_;
    std::vector<Component*> items_;
    std::size_t holes_ = 0;
    int iterating_ = 0;
};

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options) : options_(options) {
    // Thrown before g_current is touched, so the engine already running stays current; no
    // destructor runs for the failed one.
    if (g_current) throw std::logic_error("an engine is already running");
    g_current = this;
    for (int i = 0; i < 3; ++i) lists_.push_back(std::make_unique<DispatchList>(i));
}

Engine::~Engine() {
    // Scenes go first, while the systems and g_current are still there for code that runs during
    // unloading.
    scenes_.UnloadAll();
    systems_.clear();
    g_current = nullptr;
}

Engine& Engine::Get() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::TryGet() { return g_current; }

// Must be called from inside a catch block: the bare throw rethrows the exception being handled,
// and with none it would end the program. The type name is looked up without Component::Type(),
// which could itself throw here.
void Engine::ReportFailure(const Object* who, std::string_view operation) {
    std::string what;
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "unknown error";
    }
    std::string subject;
    if (auto* component = dynamic_cast<const Component*>(who)) {
        GameObject* owner = component->OwnerOrNull();
        subject = DemangledName(typeid(*component));
        if (const TypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*component)))) subject = info->name;
        subject += "." + std::string(operation) + " on " + (owner ? owner->Path() : std::string("no object"));
    } else if (who) {
        subject = who->Describe() + " " + std::string(operation);
    } else {
        subject = std::string(operation);
    }
    Log::Error(subject + ": " + what);
}

void Engine::Frame(double frameSeconds) {
    // Game time advances by at most a third of a second per frame, while realTime takes the full
    // amount. A 1 s stall at timeScale 0.5 adds 1 to realTime, about 0.333 to unscaledTime and
    // about 0.167 to time. Negative input counts as 0.
    const double unscaled = std::min(std::max(frameSeconds, 0.0), 1.0 / 3.0);
    time_.realTime += std::max(frameSeconds, 0.0);
    time_.unscaledDeltaTime = static_cast<float>(unscaled);
    time_.deltaTime = static_cast<float>(unscaled * time_.timeScale);
    time_.unscaledTime += unscaled;
    time_.time += unscaled * time_.timeScale;
    ++time_.frameCount;

    ForEachSystem("input", [](EngineSystem& system) { system.Input(); });
    RunFixedSteps();
    RunStarts();
    RunDispatch(kUpdateList, &Component::Update, "Update");
    scheduler_.RunDueInvokes(time_.time);
    scheduler_.ResumeWaiting(time_.time, time_.realTime, time_.frameCount);
    ForEachSystem("animate", [&](EngineSystem& system) { system.Animate(time_.deltaTime, time_.unscaledDeltaTime); });
    RunDispatch(kLateUpdateList, &Component::LateUpdate, "LateUpdate");
    ForEachSystem("render", [](EngineSystem& system) { system.Render(); });
    scheduler_.ResumeEndOfFrame(time_.time, time_.realTime, time_.frameCount);
    // Destroys wait until here, so objects marked earlier in the frame still exist for rendering
    // and end-of-frame routines. The scene load follows once they are gone.
    RunDestroys();
    scenes_.ApplyPendingLoad();
}

namespace {

// An inactive object ends the descent, since nothing below it can be active in the hierarchy.
void CollectListening(const GameObject& object, std::vector<Ref<Component>>& out) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
        if (component->enabled()) out.emplace_back(component.get());
    }
    for (const auto& child : object.children()) CollectListening(*child, out);
}

}  // namespace

void Engine::SetApplicationFocus(bool hasFocus) {
    if (hasFocus == focused_) return;
    focused_ = hasFocus;
    // Listeners are gathered first: a handler may activate, deactivate or destroy objects.
    std::vector<Ref<Component>> listeners;
    for (Scene* scene : scenes_.LoadedScenes()) {
        for (const auto& root : scene->roots()) CollectListening(*root, listeners);
    }
    for (const Ref<Component>& listener : listeners) {
        Component* component = listener.Get();
        if (!component || !component->isActiveAndEnabled()) continue;
        Guard(component, "OnApplicationFocus", [&] { component->OnApplicationFocus(hasFocus); });
    }
}

// Carries leftover time over between frames. With a 0.02 s step, a 0.05 s frame runs two steps and
// leaves about 0.01 s for the next; a short frame may run none.
void Engine::RunFixedSteps() {
    const double step = time_.fixedDeltaTime;
    time_.fixedAccumulator += static_cast<double>(time_.deltaTime);
    const float frameDelta = time_.deltaTime;
    while (time_.fixedAccumulator + kTimeEpsilon >= step) {
        time_.fixedAccumulator -= step;
        time_.inFixedStep = true;
        // FixedUpdate code that reads deltaTime gets the step length; the frame's own value is put
        // back after each step.
        time_.deltaTime = time_.fixedDeltaTime;
        RunDispatch(kFixedUpdateList, &Component::FixedUpdate, "FixedUpdate");
        ForEachSystem("physics step", [&](EngineSystem& system) { system.FixedStep(time_.fixedDeltaTime); });
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    // The epsilon can let a step run slightly early: 0.0199999 minus 0.02 leaves a tiny negative
    // remainder, which is dropped.
    if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;
}

void Engine::RunStarts() {
    // Components enabled by a Start start in this same phase.
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        // Swapping empties the queue, so a Start that enables other components appends to the
        // queue and not to the vector being looped over.
        batch.swap(startQueue_);
        for (const Ref<Component>& ref : batch) {
            Component* component = ref.Get();
            if (!component) continue;
            component->startQueued_ = false;
            // A component disabled since it was queued is skipped with started_ still false, so
            // enabling it again queues it again.
            if (component->started_ || !component->onEnableCalled_ || !component->isActiveAndEnabled() ||
                component->IsBeingDestroyed()) {
                continue;
            }
            // Set before the call, so a component that is disabled and re-enabled inside its own
            // Start goes straight to the lists instead of being queued for a second Start.
            component->started_ = true;
            Guard(component, "Start", [&] { component->Start(); });
            if (component->onEnableCalled_) Enlist(*component);
        }
    }
}

void Engine::RunDispatch(int list, void (Component::*hook)(), const char* name) {
    lists_[static_cast<std::size_t>(list)]->ForEach([&](Component& component) {
        Guard(&component, name, [&] { (component.*hook)(); });
    });
}

// Joins just the lists whose hooks the registered type has; the slot test prevents a double entry,
// and so a double call per frame.
void Engine::Enlist(Component& component) {
    const TypeInfo& type = component.Type();
    for (int i = 0; i < 3; ++i) {
        if (type.Has(kListFlags[i]) && component.dispatchSlot_[i] < 0) lists_[static_cast<std::size_t>(i)]->Add(component);
    }
}

void Engine::Delist(Component& component) {
    for (int i = 0; i < 3; ++i) lists_[static_cast<std::size_t>(i)]->Remove(component);
}

// Runs from the Component destructor, when the derived part is already gone, so it may only touch
// the lists and call no hook.
void Engine::ComponentFreed(Component& component) { Delist(component); }

void Engine::EnableComponent(Component& component) {
    if (component.onEnableCalled_) return;
    if (!component.awoken_) {
        // Enabled by an earlier component's hook before activation reached it: Awake first.
        component.awoken_ = true;
        Guard(&component, "Awake", [&] { component.Awake(); });
        // Awake may have disabled the component, deactivated its object, or already enabled it
        // through a nested call.
        if (component.onEnableCalled_ || !component.isActiveAndEnabled()) return;
    }
    component.onEnableCalled_ = true;
    Guard(&component, "OnEnable", [&] { component.OnEnable(); });
    if (!component.onEnableCalled_) return;  // OnEnable switched it off again
    // The first enable goes through the start queue, which keeps Update from running before Start;
    // later enables rejoin the lists directly.
    if (component.started_) {
        Enlist(component);
    } else if (!component.startQueued_) {
        component.startQueued_ = true;
        startQueue_.emplace_back(&component);
    }
}

// The flag is cleared and the lists left before the hook runs, so a nested disable returns early
// and no further update reaches the component.
void Engine::DisableComponent(Component& component) {
    if (!component.onEnableCalled_) return;
    component.onEnableCalled_ = false;
    Delist(component);
    Guard(&component, "OnDisable", [&] { component.OnDisable(); });
}

// An object switched off itself keeps its whole branch inactive. The parent's state is not checked
// here, so the caller must know that it is active.
void Engine::ActivateTree(GameObject& object) {
    if (!object.activeSelf_) return;
    object.activeInHierarchy_ = true;
    // Index loops throughout: a hook may add components or children as it runs.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (!component.awoken_) {
            component.awoken_ = true;
            Guard(&component, "Awake", [&] { component.Awake(); });
        }
        if (!object.activeInHierarchy_) return;  // a hook deactivated the object
        if (component.enabled_) EnableComponent(component);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        if (!object.activeInHierarchy_) return;
        ActivateTree(*object.children_[i]);
    }
}

// The flag drops before any hook runs, so OnDisable already sees the object as inactive and an
// ActivateTree still working on it stops.
void Engine::DeactivateTree(GameObject& object) {
    if (!object.activeInHierarchy_) return;
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        DisableComponent(component);
        // Routines end with their object's activity; delayed calls survive it.
        scheduler_.StopAll(component);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) DeactivateTree(*object.children_[i]);
}

// On an inactive object nothing runs yet; ActivateTree will wake the component later.
void Engine::ComponentAdded(Component& component) {
    GameObject& object = component.gameObject();
    if (!object.activeInHierarchy_) return;
    if (!component.awoken_) {
        component.awoken_ = true;
        Guard(&component, "Awake", [&] { component.Awake(); });
    }
    if (component.enabled_ && object.activeInHierarchy_) EnableComponent(component);
}

void Engine::ComponentEnabledChanged(Component& component) {
    if (component.enabled_) EnableComponent(component);
    else DisableComponent(component);
}

// The flag keeps an object from being queued twice. Nothing is torn down until RunDestroys.
void Engine::RequestDestroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyObjects_.emplace_back(&object);
}

void Engine::RequestDestroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    destroyComponents_.emplace_back(&component);
}

void Engine::CallOnDestroy(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        scheduler_.ForgetComponent(component);
        if (component.awoken_) Guard(&component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) CallOnDestroy(*object.children_[i]);
}

// Takes ownership and works in three passes over the tree: disable, OnDestroy, free. An OnDestroy
// hook can therefore still reach the other objects of its tree.
void Engine::DestroyTreeNow(std::unique_ptr<GameObject> object) {
    if (!object) return;
    DeactivateTree(*object);
    CallOnDestroy(*object);
    object.reset();
}

void Engine::RunDestroys() {
    // Repeats until both queues are empty, because an OnDisable or OnDestroy hook may request more
    // destroys.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(destroyComponents_);
        for (const Ref<Component>& ref : components) {
            Component* component = ref.Get();
            if (!component) continue;
            DisableComponent(*component);
            scheduler_.ForgetComponent(*component);
            if (component->awoken_) Guard(component, "OnDestroy", [&] { component->OnDestroy(); });
            if (GameObject* owner = component->OwnerOrNull()) {
                auto& list = owner->components_;
                std::erase_if(list, [component](const auto& c) { return c.get() == component; });
            }
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyObjects_);
        for (const Ref<GameObject>& ref : objects) {
            GameObject* object = ref.Get();
            // When parent and child are both queued, parent first, the child is freed with its
            // parent and its reference then yields null.
            if (!object) continue;
            DestroyTreeNow(object->DetachFromParent());
        }
    }
}

void Engine::NotifySceneUnloading(Scene& scene) {
    ForEachSystem("scene unload", [&](EngineSystem& system) { system.SceneUnloading(scene); });
}

void LoadScene(std::string_view name) { Engine::Get().scenes().LoadScene(name); }
void LoadScene(int buildIndex) { Engine::Get().scenes().LoadScene(buildIndex); }
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
    return Engine::Get().scenes().LoadSceneAsync(name);
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
    return Engine::Get().scenes().LoadSceneAsync(buildIndex);
}

}  // namespace engine
