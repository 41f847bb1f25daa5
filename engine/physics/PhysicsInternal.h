#pragma once

// Bullet-side records of the physics components, shared by the physics sources only. Nothing
// outside engine/physics includes this header: the rest of the engine, the add-ons and the game
// see the physics through its components and the world's queries, in the engine's own types.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// What a Bullet object's user index says its user pointer is.
enum PhysicsOwnerKind : int { kOwnerNone = 0, kOwnerCollider = 1, kOwnerBody = 2 };

inline btVector3 ToBullet(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// A collider's shape as built for the world.
class CollisionShape {
public:
    explicit CollisionShape(std::unique_ptr<btCollisionShape> shape) : bullet(std::move(shape)) {}
    std::unique_ptr<btCollisionShape> bullet;
};

inline std::unique_ptr<CollisionShape> WrapShape(std::unique_ptr<btCollisionShape> shape) {
    if (!shape) return nullptr;
    return std::make_unique<CollisionShape>(std::move(shape));
}

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms, 4.4 MB
// made at start-up; a level touches a few hundred pairs at most. The pools are only a fast
// path: past them Bullet allocates from the heap, so the simulation is the same either way.
inline btDefaultCollisionConstructionInfo CollisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration{CollisionPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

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
    std::uint64_t writtenVersion = 0;  // the transform's world version when written
    btVector3 linearBeforeStep{0, 0, 0};   // velocities at the start of the fixed step, for
    btVector3 angularBeforeStep{0, 0, 0};  // the impact speed of contacts made during it
    btTransform kinematicFrom;  // pose at the start of the fixed step, for substeps
    btTransform kinematicTo;
};

// The nearest solid object a ray met, in Bullet's terms.
struct SolidRayHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float fraction = 1;  // of the way from the start to the end
    const btCollisionObject* object = nullptr;
    int childIndex = -1;  // the child of a body's compound shape, when known
};

// Reaches the Bullet side of the physics components from the physics sources.
struct PhysicsAccess {
    static btDiscreteDynamicsWorld& World(PhysicsWorld& world) { return world.bullet_->world; }
    static const btDiscreteDynamicsWorld& World(const PhysicsWorld& world) { return world.bullet_->world; }
    // The body's Bullet body while it is in a world, else null.
    static btRigidBody* Body(const Rigidbody& body) {
        return body.sim_ && body.sim_->inWorld ? body.sim_->body.get() : nullptr;
    }
    // The collider behind a Bullet object (and, for a body, the child of its compound shape).
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    // The rigid body behind a Bullet object, or null for scenery.
    static Rigidbody* BodyOf(const btCollisionObject* object);
    // Casts a ray from `from` to `to` against solid colliders, skipping `ignore`; true with the
    // nearest hit.
    static bool CastSolidRay(const PhysicsWorld& world, Vec3 from, Vec3 to, const btCollisionObject* ignore,
                             SolidRayHit* hit);
};

}  // namespace engine
