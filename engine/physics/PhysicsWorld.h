#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class GameObject;
class RaycastVehicle;
class Rigidbody;

// Collision filter groups of the world's objects. Static scenery never meets static scenery;
// kinematic bodies do not collide with static scenery or each other (they only push dynamic
// bodies and meet triggers); a trigger without a body meets only things with a body.
namespace physics_groups {
constexpr int kStatic = 1;
constexpr int kDynamic = 2;
constexpr int kKinematic = 4;
constexpr int kStaticTrigger = 8;
constexpr int kBodyTrigger = 16;
constexpr int kRay = 32;  // the group of wheel and scene rays; they hit solid objects only
}  // namespace physics_groups

// The rigid-body world on Bullet. It steps once per fixed step, after FixedUpdate: first the
// colliders and bodies enabled or changed since the last step are (re)built, kinematic bodies
// and triggers follow their transforms and moved dynamic bodies are teleported; then one step
// of the fixed time; then dynamic bodies write their transforms; last the contacts of the step
// are handed out: all trigger enters, then stays, then exits (once per step and pair), then
// collision enters, each to every enabled component of the two objects (and of the bodies'
// objects). Pairs go out in the order their colliders were first enabled; within a pair a
// dynamic body's side hears first, then a kinematic one's, then scenery (ties: enable order).
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Returns the running engine's world; throws std::logic_error when it has none (systems are
    // started once, by engine::StartSystems).
    static PhysicsWorld& Get();
    // Returns the running engine's world, or nullptr.
    static PhysicsWorld* Current();

    void FixedStep(float fixedDeltaTime) override;

    // Gravity, m/s^2 (default (0, -9.81, 0)).
    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);
    // Number of internal steps each fixed step is cut into (default 2, for stiff suspensions).
    int substeps() const { return substeps_; }
    void SetSubsteps(int substeps);

    // Where a ray met a solid collider.
    struct RayHit {
        Vec3 point{0, 0, 0};
        Vec3 normal{0, 1, 0};
        float fraction = 1;  // of the way from the start to the end
        float distance = 0;  // metres from the start
        Ref<Collider> collider;      // the collider met
        Ref<Rigidbody> rigidbody;    // its body; empty for static scenery
        Ref<GameObject> gameObject;  // the collider's object
    };
    // Casts a ray from `from` to `to` against solid colliders (never triggers), skipping the
    // body `ignore` (may be null); returns true with the nearest hit. Boxes are met exactly
    // (the general ray test is off by centimetres on boxes hundreds of metres long, which wheels
    // feel). Call Flush first to meet colliders enabled since the last step.
    bool CastRay(Vec3 from, Vec3 to, const Rigidbody* ignore, RayHit* hit) const;
    // Sweeps a ball of `radius` from `from` to `to` against solid colliders (never triggers),
    // skipping the body `ignore` (may be null); returns true with the first touch: `point` and
    // `normal` where the ball meets the collider, `distance` how far its centre got. A ball that
    // starts touching something meets it at distance 0. Call Flush first, as for CastRay.
    bool SphereCast(Vec3 from, Vec3 to, float radius, const Rigidbody* ignore, RayHit* hit) const;
    // Casts a ray against solid colliders; returns true with the first hit's point and distance.
    // Colliders enabled or changed since the last step are built first, so a ray right after a
    // scene load meets them.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, Vec3* hitPoint = nullptr,
                 float* hitDistance = nullptr);
    // Returns the colliders that overlap a sphere, in the order they were first enabled: solid
    // ones, and triggers too when `includeTriggers`; the colliders of `ignore` are left out.
    // Colliders enabled or changed since the last step are built first.
    std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, bool includeTriggers = false,
                                             const Rigidbody* ignore = nullptr);
    // Number of trigger pairs overlapping after the last step (for tests).
    std::size_t TriggerPairCount() const { return triggerPairs_.size(); }

    // Builds now what was enabled or changed since the last step (done anyway before a step).
    void Flush();

    // Called by colliders and bodies when they are enabled, disabled or changed.
    void ColliderEnabled(Collider& collider);
    void ColliderDisabled(Collider& collider);
    void BodyEnabled(Rigidbody& body);
    void BodyDisabled(Rigidbody& body);
    void BodyChanged(Rigidbody& body);

private:
    friend class RaycastVehicle;
    friend struct PhysicsAccess;
    struct Bullet;
    // A pair of colliders by their enable sequence, lower first: the same for both sides and
    // independent of where the objects sit in the object table.
    struct PairKey {
        std::uint64_t a = 0, b = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    struct TriggerPair {
        Ref<Collider> a, b;
    };

    void Rebuild();
    // Builds a body's simulated twin in phases: out of the world, gather its solid colliders,
    // one compound shape of them, mass and material, back into the world, attached triggers.
    struct BodyShape;
    void BuildBody(Rigidbody& body);
    void TakeOutOfWorld(Rigidbody& body);
    static std::vector<Collider*> SolidMembers(const GameObject& owner);
    BodyShape BuildCompound(Rigidbody& body, const std::vector<Collider*>& members);
    void PutIntoWorld(Rigidbody& body, BodyShape shape, Vec3 keptVelocity, Vec3 keptAngular);
    void RebuildAttachedTriggers(Rigidbody& body);
    void RemoveBodyFromWorld(Rigidbody& body);
    void BuildStandalone(Collider& collider);
    void RemoveStandalone(Collider& collider);
    void SyncBeforeStep();
    // The registered scenery and triggers whose transforms got a new world version since the
    // last step, in the order of colliders_.
    std::vector<Collider*> MovedScenery();
    void WriteBackAfterStep();
    void RunVehicles(float internalStep);
    // Hands out this step's contacts: gather the touching pairs, compare them with the last
    // step's, then trigger enter/stay/exit and collision enter calls.
    struct SolidContact;
    struct ContactsNow;
    struct TriggerChanges;
    void DispatchContacts();
    ContactsNow GatherContacts() const;
    TriggerChanges CompareTriggers(const std::map<PairKey, TriggerPair>& now) const;
    std::vector<SolidContact> NewSolidContacts(const std::map<PairKey, SolidContact>& now) const;
    static void SendTriggerChanges(const TriggerChanges& changes);
    static void SendCollisionEnters(const std::vector<SolidContact>& enters);
    // Vehicles stepped with the world, in the order added, before each internal step. A vehicle
    // belongs to its chassis body and leaves the world with it.
    void AddVehicle(RaycastVehicle& vehicle, Rigidbody& chassis);
    void RemoveVehicle(const RaycastVehicle& vehicle);
    bool HasVehicle(const RaycastVehicle& vehicle) const;
    bool CarriesVehicle(const Rigidbody& chassis) const;
    static PairKey KeyOf(const Collider& a, const Collider& b);

    std::unique_ptr<Bullet> bullet_;
    Vec3 gravity_{0, -9.81f, 0};
    int substeps_ = 2;
    bool stepping_ = false;  // inside Bullet's steps: nothing may be rebuilt
    std::uint64_t nextSequence_ = 1;  // handed to colliders when first enabled
    std::uint64_t nextListOrder_ = 1;  // handed to colliders as they join colliders_
    std::vector<Ref<Collider>> colliders_;      // enabled colliders, in enable order
    std::vector<Ref<Rigidbody>> bodies_;        // enabled bodies, in enable order
    std::vector<Ref<Collider>> pendingColliders_;
    std::vector<Ref<Rigidbody>> pendingBodies_;
    std::map<PairKey, TriggerPair> triggerPairs_;
    std::map<PairKey, bool> solidPairs_;
    struct SteppedVehicle {
        RaycastVehicle* vehicle;
        Ref<Rigidbody> chassis;
    };
    std::vector<SteppedVehicle> vehicles_;
};

}  // namespace engine
