/*
 * Ties a collider's enabling, disabling and destruction to the running physics world, and finds
 * the rigid body it belongs to.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

Collider::Collider() = default;

Collider::~Collider() {
    if (registered_) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->ColliderDisabled(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    // A rebuild sets body_ once the collider is part of a compound. Until then, and for triggers,
    // the walk starts at the collider's own object, so the nearest enabled body upwards wins.
    if (body_) return body_;
    for (const GameObject* object = OwnerOrNull(); object; object = object->parent()) {
        Rigidbody* body = object->GetComponent<Rigidbody>();
        if (body && body->isActiveAndEnabled() && !body->IsBeingDestroyed()) return body;
    }
    return nullptr;
}

const std::string& Collider::tag() const { return gameObject().tag(); }

void Collider::OnEnable() { PhysicsWorld::Get().ColliderEnabled(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->ColliderDisabled(*this);
}

}  // namespace engine
