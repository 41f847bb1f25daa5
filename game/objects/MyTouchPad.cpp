/*
 * Adds each drag delta to a running yaw and pitch, blends a stored rotation toward the one they
 * give, then aims the object at its target and keeps only the blend's pitch. All of this runs
 * inside the drag event, so the blend advances only while drag events arrive.
 */
#include "game/objects/MyTouchPad.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"

namespace game {
namespace {

constexpr float kDragScale = 0.02f;
constexpr float kSmoothing = 3.0f;

// Normalised linear interpolation of rotations along the shorter way.
engine::Quat Nlerp(const engine::Quat& from, engine::Quat to, float t) {
    // The caller passes 3 * deltaTime, which exceeds 1 on frames longer than a third of a second;
    // the clamp stops the blend from overshooting.
    t = engine::Clamp01(t);
    // A quaternion and its negative are the same rotation, so flipping the sign picks the shorter
    // arc.
    if (glm::dot(from, to) < 0) to = -to;
    engine::Quat mixed = from * (1 - t) + to * t;
    const float length = glm::length(mixed);
    return length > 0 ? mixed / length : engine::Quat{1, 0, 0, 0};
}

}  // namespace

void MyTouchPad::Describe(engine::TypeBuilder<MyTouchPad>& t) {
    t.field("target", &MyTouchPad::target)
        .field("orbitXSpeed", &MyTouchPad::orbitXSpeed)
        .field("orbitYSpeed", &MyTouchPad::orbitYSpeed)
        .field("minOrbitY", &MyTouchPad::minOrbitY)
        .field("maxOrbitY", &MyTouchPad::maxOrbitY)
        .field("orbitX", &MyTouchPad::orbitX)
        .field("orbitY", &MyTouchPad::orbitY)
        .readonly("currentRotation", &MyTouchPad::current)
        .readonly("wantedRotation", &MyTouchPad::wanted);
}

void MyTouchPad::OnDrag(engine::PointerEventData& event) { ORBIT(event.delta); }

void MyTouchPad::ORBIT(engine::Vec2 delta) {
    orbitX += delta.x * orbitXSpeed * kDragScale;
    orbitY += delta.y * orbitYSpeed * -kDragScale;
    // Not std::clamp: authored limits in the wrong order must not be undefined behaviour.
    orbitY = std::max(minOrbitY, std::min(orbitY, maxOrbitY));
    engine::Transform& own = transform();
    wantedRotation = own.rotation() * glm::angleAxis(glm::radians(orbitX), engine::Vec3{0, 1, 0}) *
                     glm::angleAxis(glm::radians(orbitY), engine::Vec3{1, 0, 0});
    currentRotation = Nlerp(currentRotation, wantedRotation, kSmoothing * engine::Time::deltaTime());
    own.LookAt(target->transform().position());
    const engine::Vec3 facing = own.eulerAngles();
    // Yaw and roll come from the LookAt above, so the angles must be read after it.
    own.SetEulerAngles({engine::EulerFromQuat(currentRotation).x, facing.y, facing.z});
}

}  // namespace game
