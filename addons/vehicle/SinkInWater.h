#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class Collider;
}

namespace vehicle {

// Lets a vehicle that drives into water sink instead of rolling on along the bottom. When the
// vehicle's body enters a trigger tagged `waterTag`, the top of that trigger's box is taken as
// the surface; a burst of `splash` marks the entry. From then on, while the body is below the
// surface, a gentle pull draws it down and drag slows its motion and its spin. The surface is
// remembered, so the sinking goes on when the water's object is switched off afterwards; a
// reset of the vehicle above the surface ends it.
class SinkInWater : public engine::Component {
public:
    std::string waterTag = "Water";
    engine::Ref<engine::ParticleSystem> splash;  // optional
    int splashParticles = 40;
    float pull = 2.5f;         // m/s² downwards under the surface, on top of gravity
    float drag = 2.2f;         // 1/s: how fast motion under the surface dies away
    float angularDrag = 3.0f;  // 1/s: the same for the spin

    static void Describe(engine::TypeBuilder<SinkInWater>& t);
    bool sinking() const { return sinking_; }
    float surface() const { return surface_; }

    void OnTriggerEnter(engine::Collider& other) override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    float surface_ = 0;
    bool sinking_ = false;
};

}  // namespace vehicle
