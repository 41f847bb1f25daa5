/*
 * Holds references to the enabled animators and advances them once per Animate call. Animators add
 * and remove themselves from OnEnable, OnDisable and their destructor, so the list can change
 * while a pass is running.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace engine {

AnimatorSystem::~AnimatorSystem() = default;

AnimatorSystem& AnimatorSystem::Get() {
    if (AnimatorSystem* system = Engine::Get().GetSystem<AnimatorSystem>()) return *system;
    throw std::logic_error("no animator system is running (the engine's systems were not started)");
}

AnimatorSystem* AnimatorSystem::Current() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->GetSystem<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::Animate(float deltaTime, float /*unscaledDeltaTime*/) {
    std::erase_if(animators_, [](const Ref<Animator>& ref) { return !ref; });
    // Copied: an animated pose may reach a component that enables another animator.
    std::vector<Ref<Animator>> current = animators_;
    for (const Ref<Animator>& ref : current) {
        Animator* animator = ref.Get();
        // Tested again for each entry, because an animator earlier in this pass may have destroyed
        // or disabled this one. One added during the pass waits for the next call.
        if (!animator || !animator->isActiveAndEnabled()) continue;
        Engine::Guard(animator, "Animate", [&] { animator->Advance(deltaTime); });
    }
}

void AnimatorSystem::Add(Animator& animator) {
    // Adding a listed animator again changes nothing, so it is not advanced twice per frame and
    // keeps its place.
    if (std::none_of(animators_.begin(), animators_.end(), [&](const Ref<Animator>& r) { return r.Get() == &animator; }))
        animators_.emplace_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    std::erase_if(animators_, [&](const Ref<Animator>& r) { return r.Get() == &animator || !r; });
}

}  // namespace engine
