#pragma once

// Bullet-side records of the physics components, shared by the physics sources only.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// What a Bullet object's user index says its user pointer is.
enum PhysicsOwnerKind : int { kOwnerNone = 0, kOwnerCollider = 1, kOwnerBody = 2 };

inline btVector3 ToBullet(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct Collider::Standalone {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    Ref<Rigidbody> attached;  // the body a trigger moves with; empty for scenery
    Vec3 placedPosition{0, 0, 0};
    Quat placedRotation{1, 0, 0, 0};
};

struct Rigidbody::Simulated {
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<Ref<Collider>> colliders;  // by child index of the compound
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool kinematicInWorld = false;
    Vec3 writtenPosition{0, 0, 0};
    Quat writtenRotation{1, 0, 0, 0};
    bool written = false;
    btVector3 linearBeforeStep{0, 0, 0};   // velocities at the start of the fixed step, for
    btVector3 angularBeforeStep{0, 0, 0};  // the impact speed of contacts made during it
    btTransform kinematicFrom;  // pose at the start of the fixed step, for substeps
    btTransform kinematicTo;
};

}  // namespace engine
