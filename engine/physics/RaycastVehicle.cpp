/*
 * Runs a car's wheels on Bullet's raycast vehicle inside the physics world. Build makes the Bullet
 * vehicle on the chassis's rigid body and registers it; from then on the world calls Step before
 * each internal step. Bullet then casts one ray per wheel through the raycaster, which also notes
 * the collider met, and anti-roll and hold impulses follow from those fresh contacts. Setters
 * store values for the next Step, while wheel and WheelPose read what the last one left. All of it
 * lives in one Simulated block, so Build starts from defaults and Release drops everything.
 */
#include "engine/physics/RaycastVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {
namespace {

// Casts the wheel rays against solid objects other than the chassis itself, and notes the
// collider each wheel met. The raycast vehicle wants a rigid body under each wheel; static
// scenery stands in as Bullet's fixed body.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(const PhysicsWorld& world, const btCollisionObject& self) : world_(world), self_(self) {}

    // Separate from the constructor because each needs the other: btRaycastVehicle takes its
    // raycaster when constructed, so the vehicle can only be handed over afterwards. Both
    // arguments are kept by address and must stay where they are.
    void Attach(const btRaycastVehicle& vehicle, std::vector<Ref<Collider>>& hits) {
        vehicle_ = &vehicle;
        hits_ = &hits;
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        SolidRayHit hit;
        const bool met = PhysicsAccess::CastSolidRay(world_, FromBullet(from), FromBullet(to), &self_, &hit);
        // Noted before the early return, so that a miss empties the wheel's slot instead of
        // leaving the collider of an earlier step there.
        Note(from, met ? PhysicsAccess::ColliderOf(hit.object, hit.childIndex) : nullptr);
        if (!met) return nullptr;
        result.m_hitPointInWorld = ToBullet(hit.point);
        result.m_hitNormalInWorld = ToBullet(hit.normal);
        // Bullet turns the fraction into spring length. With a rest length of 0.3 and a radius of
        // 0.34 the ray is 0.64 m long; a fraction of 0.75 gives 0.48 m, less the radius 0.14 m, so
        // the spring is compressed by 0.16 m.
        result.m_distFraction = hit.fraction;
        // A null result means no ground to Bullet, so a hit must return some body even when the
        // object met is not a rigid body and upcast gives null.
        if (const btRigidBody* body = btRigidBody::upcast(hit.object)) return const_cast<btRigidBody*>(body);
        return &btTypedConstraint::getFixedBody();
    }

private:
    // The vehicle casts each wheel's ray from that wheel's mount, which tells the wheel.
    void Note(const btVector3& from, Collider* collider) {
        if (!vehicle_ || !hits_) return;
        for (int i = 0; i < vehicle_->getNumWheels() && static_cast<std::size_t>(i) < hits_->size(); ++i) {
            // Exact comparison works because Bullet passes this very vector as the start of the
            // ray. Two wheels with the same mount would both be noted under the lower index.
            if (vehicle_->getWheelInfo(i).m_raycastInfo.m_hardPointWS == from) {
                (*hits_)[static_cast<std::size_t>(i)] = Ref<Collider>(collider);
                return;
            }
        }
    }

    const PhysicsWorld& world_;
    const btCollisionObject& self_;
    const btRaycastVehicle* vehicle_ = nullptr;
    std::vector<Ref<Collider>>* hits_ = nullptr;
};

}  // namespace

// Everything that exists only while the vehicle is built. It stays on the heap at one address,
// since the raycaster keeps a pointer to `hits`. `raycaster` is declared before `vehicle` so that
// it is destroyed after the vehicle that points to it.
struct RaycastVehicle::Simulated {
    PhysicsWorld* world = nullptr;
    Ref<Rigidbody> chassisBody;
    // Bullet's body at the time of Build, not owned here. RunsOn compares it with the chassis's
    // present body to notice a replacement.
    btRigidBody* chassis = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<Vec3> connections;     // wheel mounts in the chassis object's space
    std::vector<Vec3> directions;      // and the ways their springs extend
    std::vector<Ref<Collider>> hits;   // what each wheel met at the last internal step
    float antiRoll = 0;                // newtons per metre of compression difference
    float holdForce = 0;               // newtons; 0: not held
};

RaycastVehicle::RaycastVehicle() = default;
RaycastVehicle::~RaycastVehicle() { Release(); }

bool RaycastVehicle::Build(Rigidbody& chassis, const VehicleTuning& tuning, const std::vector<VehicleWheel>& wheels) {
    // Comes before the checks, so a failed Build leaves no vehicle at all rather than the previous
    // one.
    Release();
    PhysicsWorld* world = PhysicsWorld::Current();
    btRigidBody* body = PhysicsAccess::Body(chassis);
    if (!world || !body) return false;

    btRaycastVehicle::btVehicleTuning settings;
    settings.m_suspensionStiffness = tuning.suspensionStiffness;
    settings.m_suspensionCompression = tuning.suspensionCompression;
    settings.m_suspensionDamping = tuning.suspensionDamping;
    settings.m_maxSuspensionTravelCm = tuning.maxSuspensionTravelCm;
    settings.m_frictionSlip = tuning.frictionSlip;
    settings.m_maxSuspensionForce = tuning.maxSuspensionForce;

    auto sim = std::make_unique<Simulated>();
    sim->world = world;
    sim->chassisBody = Ref<Rigidbody>(&chassis);
    sim->chassis = body;
    sim->raycaster = std::make_unique<WheelRaycaster>(*world, *body);
    sim->vehicle = std::make_unique<btRaycastVehicle>(settings, body, sim->raycaster.get());
    // x right, y up, z forward: the engine's own axes.
    sim->vehicle->setCoordinateSystem(0, 1, 2);
    // Bullet does not move a sleeping body, and setting an engine force does not wake one, so a
    // parked car could otherwise fail to drive off.
    body->setActivationState(DISABLE_DEACTIVATION);
    for (const VehicleWheel& wheel : wheels) {
        // Mounts are in the object's frame; the chassis frame sits at the centre of mass.
        const Vec3 mount = wheel.connection - chassis.centerOfMass;
        btWheelInfo& info = sim->vehicle->addWheel(ToBullet(mount), ToBullet(wheel.direction), ToBullet(wheel.axle),
                                                   wheel.suspensionRestLength, wheel.radius, settings, wheel.front);
        // Roll influence is not among the tuning values addWheel takes, so it is set on the new
        // wheel. The reference is used at once because the next addWheel may move the wheels in
        // memory.
        info.m_rollInfluence = wheel.rollInfluence;
        // Kept in the object's frame, without the centre of mass taken off, because WheelPose
        // starts from the object's transform.
        sim->connections.push_back(wheel.connection);
        sim->directions.push_back(wheel.direction);
    }
    sim->hits.resize(wheels.size());
    sim->raycaster->Attach(*sim->vehicle, sim->hits);
    // Puts the springs at their rest length, so that a wheel pose asked for before the first step
    // is sensible.
    sim->vehicle->resetSuspension();
    sim_ = std::move(sim);
    // Comes last, when sim_ is complete, because the world may call Step once the vehicle is
    // registered.
    world->AddVehicle(*this, chassis);
    return true;
}

void RaycastVehicle::Release() {
    if (!sim_) return;
    // The stored world pointer is compared with the running world before it is used, as that world
    // may be gone by the time the vehicle is released.
    if (sim_->world && PhysicsWorld::Current() == sim_->world) sim_->world->RemoveVehicle(*this);
    sim_.reset();
}

bool RaycastVehicle::RunsOn(const Rigidbody& chassis) const {
    if (!sim_ || !sim_->world || PhysicsWorld::Current() != sim_->world) return false;
    return sim_->chassisBody.Get() == &chassis && PhysicsAccess::Body(chassis) == sim_->chassis &&
           sim_->world->HasVehicle(*this);
}

// The order matters: updateAction refreshes contacts and spring lengths, which the other two read.
// The hold goes last so that it also cancels the ground velocity that springs, tyres and anti-roll
// have just added.
void RaycastVehicle::Step(float internalStep) {
    if (!sim_) return;
    sim_->vehicle->updateAction(&PhysicsAccess::World(*sim_->world), internalStep);
    ApplyAntiRoll(internalStep);
    ApplyHold(internalStep);
}

void RaycastVehicle::ApplyAntiRoll(float internalStep) {
    if (sim_->antiRoll <= 0) return;
    btRaycastVehicle& vehicle = *sim_->vehicle;
    btRigidBody& chassis = *sim_->chassis;
    // Wheels are taken in pairs by index; an odd last wheel has no partner and gets no bar.
    for (int left = 0; left + 1 < vehicle.getNumWheels(); left += 2) {
        const btWheelInfo& a = vehicle.getWheelInfo(left);
        const btWheelInfo& b = vehicle.getWheelInfo(left + 1);
        // A wheel off the ground counts as hanging at its rest length.
        const auto compression = [](const btWheelInfo& w) {
            return w.m_raycastInfo.m_isInContact ? w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength
                                                 : 0.0f;
        };
        // An impulse, hence the step time. At 10000 N/m, compressions of 0.10 and 0.04 m and a
        // step of 0.01 s give 6 N s: up at the left wheel, down at the right. A negative value
        // swaps the directions.
        const btScalar push = sim_->antiRoll * (compression(a) - compression(b)) * internalStep;
        for (const btWheelInfo* wheel : {&a, &b}) {
            if (!wheel->m_raycastInfo.m_isInContact) continue;
            const btVector3 up = -wheel->m_raycastInfo.m_wheelDirectionWS;
            const btScalar sign = wheel == &a ? 1 : -1;
            // applyImpulse wants the point relative to the centre of mass. That offset is what
            // turns the two opposite pushes into a roll torque.
            chassis.applyImpulse(up * (push * sign),
                                 wheel->m_raycastInfo.m_hardPointWS - chassis.getCenterOfMassPosition());
        }
    }
}

void RaycastVehicle::ApplyHold(float internalStep) {
    if (sim_->holdForce <= 0) return;
    btRaycastVehicle& vehicle = *sim_->vehicle;
    btVector3 normal(0, 0, 0);
    int touching = 0;
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        const btWheelInfo& wheel = vehicle.getWheelInfo(i);
        if (!wheel.m_raycastInfo.m_isInContact) continue;
        normal += wheel.m_raycastInfo.m_contactNormalWS;
        ++touching;
    }
    // Normals that nearly cancel each other leave no usable ground direction, and normalizing
    // their sum would divide by almost zero.
    if (touching < 3 || normal.length2() < 1e-6f) return;
    normal.normalize();
    btRigidBody& chassis = *sim_->chassis;
    if (chassis.getInvMass() <= 0) return;
    // The part of a vector that lies in the ground plane. Motion along the normal is left to the
    // springs.
    const auto along = [&](const btVector3& v) { return v - normal * v.dot(normal); };
    // The integration after this adds gravity's pull to the velocity: cancel that too, or the
    // held body slides by one step of gravity every step.
    btVector3 impulse =
        -(along(chassis.getLinearVelocity()) + along(chassis.getGravity()) * internalStep) / chassis.getInvMass();
    // For 1000 kg sliding at 0.02 m/s, with 1 m/s^2 of gravity along the slope and a step of 0.01
    // s, 30 N s are needed. A hold force of 2000 N allows 20, so the impulse is scaled to 20 and
    // some sliding remains.
    const btScalar most = sim_->holdForce * internalStep;
    if (impulse.length() > most) impulse *= most / impulse.length();
    chassis.applyCentralImpulse(impulse);
    const btVector3 spin = chassis.getAngularVelocity();
    // Removes only the turning about the normal, and in full whatever the hold force. Pitch and
    // roll stay, so the body can still settle on its springs.
    chassis.setAngularVelocity(spin - normal * spin.dot(normal));
}

int RaycastVehicle::wheelCount() const { return sim_ ? sim_->vehicle->getNumWheels() : 0; }

// Also covers a vehicle that is not built, so callers may use sim_ once this returns true.
bool RaycastVehicle::Valid(int wheel) const { return sim_ && wheel >= 0 && wheel < sim_->vehicle->getNumWheels(); }

void RaycastVehicle::SetSteering(int wheel, float radians) {
    if (Valid(wheel)) sim_->vehicle->setSteeringValue(radians, wheel);
}

void RaycastVehicle::SetEngineForce(int wheel, float newtons) {
    if (Valid(wheel)) sim_->vehicle->applyEngineForce(newtons, wheel);
}

void RaycastVehicle::SetBrake(int wheel, float impulse) {
    if (Valid(wheel)) sim_->vehicle->setBrake(impulse, wheel);
}

void RaycastVehicle::SetAntiRoll(float newtonsPerMetre) {
    // NaN and infinities become 0, as do negative values; a single NaN impulse would spoil the
    // chassis's velocity for good. Ignored before Build, and needed again after a rebuild.
    if (sim_) sim_->antiRoll = std::isfinite(newtonsPerMetre) ? std::max(newtonsPerMetre, 0.0f) : 0.0f;
}

void RaycastVehicle::SetHold(float maxForce) {
    if (sim_) sim_->holdForce = std::isfinite(maxForce) ? std::max(maxForce, 0.0f) : 0.0f;
}

bool RaycastVehicle::holding() const { return sim_ && sim_->holdForce > 0; }

WheelContact RaycastVehicle::wheel(int index) const {
    WheelContact contact;
    if (!Valid(index)) return contact;
    const btWheelInfo& info = sim_->vehicle->getWheelInfo(index);
    contact.inContact = info.m_raycastInfo.m_isInContact;
    contact.point = FromBullet(info.m_raycastInfo.m_contactPointWS);
    contact.normal = FromBullet(info.m_raycastInfo.m_contactNormalWS);
    // The index fits because Build sized `hits` to the number of wheels.
    if (contact.inContact) contact.collider = sim_->hits[static_cast<std::size_t>(index)];
    contact.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    contact.steering = info.m_steering;
    contact.rotation = info.m_rotation;
    contact.skid = info.m_skidInfo;
    return contact;
}

int RaycastVehicle::wheelsInContact() const {
    if (!sim_) return 0;
    int touching = 0;
    for (int i = 0; i < sim_->vehicle->getNumWheels(); ++i)
        if (sim_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) ++touching;
    return touching;
}

bool RaycastVehicle::WheelPose(int index, Vec3& position, Quat& rotation) const {
    if (!Valid(index)) return false;
    const Rigidbody* chassis = sim_->chassisBody.Get();
    if (!chassis || !chassis->OwnerOrNull()) return false;
    // Worked out here rather than with Bullet's own wheel update, which would clear the wheel's
    // ground contact until the next step.
    const btWheelInfo& info = sim_->vehicle->getWheelInfo(index);
    const Transform& frame = chassis->transform();
    const Quat chassisRotation = frame.rotation();
    const std::size_t at = static_cast<std::size_t>(index);
    // A mount at height 0.2 with its spring pointing straight down and 0.25 m long puts the hub at
    // height -0.05 in the chassis object's space.
    const Vec3 hub = sim_->connections[at] + sim_->directions[at] * info.m_raycastInfo.m_suspensionLength;
    const Quat steer = glm::angleAxis(info.m_steering, Vec3(0, 1, 0));
    // The rotation adds up as the wheel rolls; wrapping it to within half a turn keeps the angle
    // small without changing the pose, so 7 radians become about 0.717.
    const Quat spin = glm::angleAxis(std::remainder(info.m_rotation, 2.0f * glm::pi<float>()), Vec3(1, 0, 0));
    position = frame.position() + chassisRotation * hub;
    // Applied from right to left: spin first, then steering, then the chassis. A steered wheel
    // therefore rolls about its own turned axle.
    rotation = chassisRotation * steer * spin;
    return true;
}

float RaycastVehicle::currentSpeedKmHour() const { return sim_ ? sim_->vehicle->getCurrentSpeedKmHour() : 0.0f; }

}  // namespace engine
