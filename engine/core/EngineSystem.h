#pragma once

namespace engine {

class Scene;

// A subsystem that the frame loop drives at fixed points (input, physics, tweens, audio,
// rendering). The engine owns its systems and calls them in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Phase 1: turn platform events into pointer events and axis values.
    virtual void Input() {}
    // Phase 2, once per fixed step after FixedUpdate: step the simulation, hand out contacts.
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    // Phase 6, before LateUpdate: advance tweens and animators by scaled time.
    virtual void Animate(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    // Phase 7: draw the frame.
    virtual void Render() {}
    // A scene is about to be unloaded; drop whatever refers to it.
    virtual void SceneUnloading(Scene& /*scene*/) {}
};

}  // namespace engine
