/*
 * Keeps a sinking flag and the surface height taken when the sinking began. The trigger event sets
 * both, each physics step applies pull and damping while the vehicle's origin is at or below that
 * height, and rising well above it or being disabled clears the flag.
 */
#include "addons/vehicle/SinkInWater.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

namespace vehicle {
namespace {

// A reset that puts the vehicle back this far above the surface has left the water.
constexpr float kLeftWaterAbove = 1.0f;

// The world height of a trigger's top: a box's upper face, or the object's own height.
float TopOf(const engine::Collider& water) {
    const engine::Transform& t = water.transform();
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&water)) {
        const engine::Vec3 scale = t.lossyScale();
        return t.TransformPoint(box->center).y + std::abs(box->size.y * scale.y) * 0.5f;
    }
    return t.position().y;
}

}  // namespace

void SinkInWater::Describe(engine::TypeBuilder<SinkInWater>& t) {
    t.field("waterTag", &SinkInWater::waterTag)
        .field("splash", &SinkInWater::splash)
        .field("splashParticles", &SinkInWater::splashParticles)
        .field("pull", &SinkInWater::pull)
        .field("drag", &SinkInWater::drag)
        .field("angularDrag", &SinkInWater::angularDrag);
}

void SinkInWater::OnTriggerEnter(engine::Collider& other) {
    // While sinking, further water triggers are ignored, so the surface stays that of the first
    // one.
    if (other.gameObject().tag() != waterTag || sinking_) return;
    surface_ = TopOf(other);
    sinking_ = true;
    if (!splash) return;
    engine::ParticleSystem& burst = *splash;
    burst.transform().SetPosition({transform().position().x, surface_, transform().position().z});
    burst.Emit(splashParticles);
}

void SinkInWater::FixedUpdate() {
    if (!sinking_) return;
    auto* body = gameObject().GetComponent<engine::Rigidbody>();
    if (!body || body->isKinematic()) return;
    const float y = transform().position().y;
    if (y > surface_ + kLeftWaterAbove) {
        sinking_ = false;
        return;
    }
    // Between the surface and the leaving height the flag stays set but no forces act, so bobbing
    // does not end the sinking.
    if (y > surface_) return;
    const float dt = engine::Time::fixedDeltaTime();
    body->AddForce(engine::Vec3{0, -pull * body->mass, 0});
    // At a 0.02 s step the default drag keeps 1 - 2.2 * 0.02 = 0.956 of the velocity; the floor of
    // 0 stops a large drag from reversing it.
    body->SetVelocity(body->velocity() * std::max(0.0f, 1 - drag * dt));
    body->SetAngularVelocity(body->angularVelocity() * std::max(0.0f, 1 - angularDrag * dt));
}

void SinkInWater::OnDisable() { sinking_ = false; }

}  // namespace vehicle
