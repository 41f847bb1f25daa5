#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// What a component learns when its object's solid collider starts touching another one. The
// record describes the other side; it is built after the physics step and lives for the call.
struct Collision {
    Ref<GameObject> gameObject;   // the object of the other collider
    Ref<Collider> collider;       // the other collider
    Ref<Rigidbody> rigidbody;     // the other collider's body, empty for a static collider
    Vec3 relativeVelocity{0, 0, 0};  // own velocity minus the other's, in m/s
    Vec3 point{0, 0, 0};          // a world point of the contact
    Vec3 normal{0, 1, 0};         // world contact normal, pointing from the other side to this one
    // How hard the two met, in N s: the impulse that stops their approach along the normal
    // (the reduced mass times the closing speed; a static or kinematic side counts as
    // immovable). Near 0 when a body comes to rest on the other without striking it.
    float impulse = 0;
};

}  // namespace engine
