#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;

// Advances every enabled animator in the animation phase, in the order they were enabled.
class AnimatorSystem : public EngineSystem {
public:
    ~AnimatorSystem() override;
    // Returns the running engine's animation system; throws std::logic_error when it has none
    // (systems are started once, by engine::StartSystems).
    static AnimatorSystem& Get();
    // Returns the running engine's animation system, or nullptr.
    static AnimatorSystem* Current();

    void Animate(float deltaTime, float unscaledDeltaTime) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
