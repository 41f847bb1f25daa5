/*
 * Keeps a body's settings and velocities and passes changes on to its Bullet twin, which the
 * physics world builds. While the twin is in the world the velocity getters read Bullet; otherwise
 * they return the stored copies, which the setters write in either case. Enabling and disabling
 * register the body with the world and take it out again.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    // The last two entries go through their setters, so a value written by way of the description
    // also reaches Bullet or the world.
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetKinematic)
        .property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity);
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (registered_) {
        // Uses Current, which gives null where Get throws, since a body may be destroyed after the
        // world.
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->BodyDisabled(*this);
    }
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().BodyEnabled(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->BodyDisabled(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (kinematic) {
        // Stops the motion while the twin can still be dynamic, so the old speed is not there when
        // the body later turns dynamic again.
        SetVelocity({0, 0, 0});
        SetAngularVelocity({0, 0, 0});
    }
    if (registered_) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->BodyChanged(*this);
    }
}

Vec3 Rigidbody::velocity() const {
    if (sim_ && sim_->body && sim_->inWorld) return FromBullet(sim_->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    velocity_ = velocity;
    if (sim_ && sim_->body && sim_->inWorld && !sim_->kinematicInWorld) {
        sim_->body->setLinearVelocity(ToBullet(velocity));
        // A sleeping body would keep the new velocity without moving until something woke it.
        sim_->body->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (sim_ && sim_->body && sim_->inWorld) return FromBullet(sim_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    angularVelocity_ = velocity;
    if (sim_ && sim_->body && sim_->inWorld && !sim_->kinematicInWorld) {
        sim_->body->setAngularVelocity(ToBullet(velocity));
        sim_->body->activate(true);
    }
}

void Rigidbody::AddForce(Vec3 force) {
    // Unlike a velocity, a force is not stored: outside the world or on a kinematic twin it is
    // dropped.
    if (sim_ && sim_->body && sim_->inWorld && !sim_->kinematicInWorld) {
        sim_->body->applyCentralForce(ToBullet(force));
        sim_->body->activate(true);
    }
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    if (!sim_ || !sim_->body || !sim_->inWorld) return velocity_;
    const btRigidBody& rb = *sim_->body;
    // Linear velocity plus spin crossed with the offset from the centre of mass. Moving at (0, 0,
    // 10) and spinning at 2 rad/s about y, a point 1 m towards +x moves at (0, 0, 8).
    return FromBullet(rb.getVelocityInLocalPoint(ToBullet(worldPoint) - rb.getCenterOfMassPosition()));
}

bool Rigidbody::simulated() const { return PhysicsAccess::Body(*this) != nullptr; }

}  // namespace engine
