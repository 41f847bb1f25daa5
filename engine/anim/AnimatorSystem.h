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
    // Adds the animation system to the running engine once and returns it.
    static AnimatorSystem& Install();
    // Returns the running engine's animation system, or nullptr.
    static AnimatorSystem* Current();

    void Animate(float deltaTime, float unscaledDeltaTime) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
