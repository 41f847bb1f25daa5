/*
 * Runs the Bullet world behind the physics components: builds it, steps it, reports contacts and
 * answers queries. Enabling or changing a component queues work that Rebuild() turns into Bullet
 * objects, either a standalone object for scenery and triggers or one compound per rigid body. A
 * fixed step rebuilds, reads moved transforms in, runs the substeps, writes poses back and then
 * sends callbacks, in that order. Contacts and queries find their way from a Bullet object to its
 * component through the user pointer and index set when the object was built.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {
namespace {

// The world that Current() hands out first: the first one constructed, until its destructor clears
// this. A second world made meanwhile does not replace it.
PhysicsWorld* g_current = nullptr;

// Contact points further apart than this are near misses, not contacts.
constexpr float kContactDistance = 0.005f;
// A transform moved by less than this is taken as unmoved (float noise of write-back).
constexpr float kMoveEpsilon = 1e-5f;

// Callers compare against the last accepted position rather than the previous step's, so for
// scenery a slow drift adds up until it passes the limit.
bool Moved(const Vec3& a, const Vec3& b) { return glm::length(a - b) > kMoveEpsilon; }
// A quaternion and its negative are the same rotation, hence the absolute value. The result is 1 -
// cos(angle / 2), about angle squared / 8, so 1e-7 lets turns under roughly 0.0009 rad pass as
// unturned.
bool Turned(const Quat& a, const Quat& b) { return 1.0f - std::abs(glm::dot(a, b)) > 1e-7f; }

// Serves standalone objects alone; bodies get kDynamic or kKinematic in PutIntoWorld. A solid
// collider reaches this only without a body, so hasBody matters just for triggers.
int GroupOf(const Collider& collider, bool hasBody) {
    using namespace physics_groups;
    if (collider.isTrigger) return hasBody ? kBodyTrigger : kStaticTrigger;
    return kStatic;
}

// Bullet lets a pair through only when each side's mask holds the other's group, so these rows
// must stay symmetric: kStatic lists kBodyTrigger and kBodyTrigger lists kStatic. Dropping one of
// the two silently ends the pair. Both trigger groups leave out kRay, which keeps triggers out of
// ray and sweep queries.
int MaskOf(int group) {
    using namespace physics_groups;
    switch (group) {
        case kStatic: return kDynamic | kBodyTrigger | kRay;
        case kDynamic: return kStatic | kDynamic | kKinematic | kStaticTrigger | kBodyTrigger | kRay;
        case kKinematic: return kDynamic | kStaticTrigger | kBodyTrigger | kRay;
        case kStaticTrigger: return kDynamic | kKinematic | kBodyTrigger;
        case kBodyTrigger: return kStatic | kDynamic | kKinematic | kStaticTrigger | kBodyTrigger;
        default: return 0;
    }
}

// Where a point of an object's own space is in the world, and the object's world rotation: the
// same sums as the transform's matrices, without building them (scenery is checked every step).
void WorldPose(const Transform& transform, const Vec3& local, Vec3& position, Quat& rotation) {
    // The point climbs from the object to the root, taking each level's scale, then rotation, then
    // translation. With local (1, 0, 0), an unturned object at (0, 3, 0) with scale 2 and a parent
    // at (10, 0, 0), it becomes (2, 3, 0) and then (12, 3, 0).
    position = local;
    rotation = Quat(1, 0, 0, 0);
    for (const Transform* t = &transform; t;) {
        position = t->localPosition() + t->localRotation() * (t->localScale() * position);
        rotation = t->localRotation() * rotation;
        const GameObject* parent = t->parent();
        t = parent ? &parent->transform() : nullptr;
    }
    // The product of several float rotations drifts off unit length, and Turned() relies on unit
    // quaternions for its dot product.
    rotation = glm::normalize(rotation);
}

btTransform PoseOf(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// The world pose of a body's centre of mass for its object's pose.
btTransform BodyPose(const Rigidbody& body, const Vec3& position, const Quat& rotation) {
    // Bullet places a body by its centre of mass while the engine places it by the object's
    // origin. WriteBackAfterStep() applies the reverse, so the two must change together.
    return PoseOf(position + rotation * body.centerOfMass, rotation);
}

// Calls `call` on every enabled component of the collider's object and, when different, of its
// body's object. The lists are copied first: a callback may add, remove or disable components.
template <class F>
void SendTo(Collider& self, const char* operation, F&& call) {
    // The body's object is added only when it differs from the collider's own, so a collider
    // sitting beside its body does not hear the same event twice.
    std::vector<GameObject*> targets;
    if (GameObject* own = self.OwnerOrNull()) targets.push_back(own);
    if (Rigidbody* body = self.attachedRigidbody()) {
        GameObject* bodyObject = body->OwnerOrNull();
        if (bodyObject && std::find(targets.begin(), targets.end(), bodyObject) == targets.end())
            targets.push_back(bodyObject);
    }
    // References replace the raw pointers before the first call, since a callback may destroy an
    // object that is still waiting its turn; Get() then gives null and the object is skipped.
    std::vector<Ref<GameObject>> objects(targets.begin(), targets.end());
    for (const Ref<GameObject>& objectRef : objects) {
        GameObject* object = objectRef.Get();
        if (!object) continue;
        std::vector<Ref<Component>> components;
        for (const auto& component : object->components()) components.emplace_back(component.get());
        for (const Ref<Component>& ref : components) {
            Component* component = ref.Get();
            // Tested just before each call rather than when the list is copied, so a component
            // that an earlier callback disabled or destroyed hears nothing more.
            if (!component || !component->isActiveAndEnabled()) continue;
            Engine::Guard(component, operation, [&] { call(*component); });
        }
    }
}

// How early a side of a contact hears it: a dynamic body first, then a kinematic one, then
// scenery.
int HearingRank(const Collider& collider) {
    const Rigidbody* body = collider.attachedRigidbody();
    if (!body) return 2;
    return body->isKinematic() ? 1 : 0;
}

// True when `a` hears a contact with `b` before `b` does: by rank, then by enable order.
bool HearsFirst(const Collider& a, const Collider& b) {
    // Sequence numbers do not change once given, so the order is the same from run to run for the
    // same enable order. A dynamic body enabled last still hears before the ground it lands on,
    // because rank 0 beats rank 2.
    const int rankA = HearingRank(a), rankB = HearingRank(b);
    if (rankA != rankB) return rankA < rankB;
    return a.sequence() < b.sequence();
}

// Callbacks run arbitrary component code, so the senders ask this again before each side of a pair
// instead of once for the pair.
bool Usable(const Ref<Collider>& ref) {
    Collider* collider = ref.Get();
    return collider && collider->isActiveAndEnabled() && !collider->IsBeingDestroyed();
}

}  // namespace

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<Bullet>()) {
    bullet_->world.setGravity(ToBullet(gravity_));
    // Same inputs, same outputs: no solver randomisation, no warm start from stale caches.
    bullet_->world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    // Only awake objects get new bounds each step; scenery moved by code is updated by hand.
    bullet_->world.setForceUpdateAllAabbs(false);
    // Later worlds leave the current one in place, because components register with the world that
    // Current() returns.
    if (!g_current) g_current = this;
}

// Components can outlive the world, so every link into it is cut here while bullet_ still exists:
// Bullet objects are removed first, then the registered_ flags are cleared. A collider destroyed
// later sees registered_ false and does not call back into a world.
PhysicsWorld::~PhysicsWorld() {
    vehicles_.clear();
    // RemoveBodyFromWorld() leaves bodies_ itself alone, which is what allows this loop to call it
    // while iterating.
    for (const Ref<Rigidbody>& ref : bodies_) {
        if (Rigidbody* body = ref.Get()) RemoveBodyFromWorld(*body);
    }
    for (const Ref<Collider>& ref : colliders_) {
        if (Collider* collider = ref.Get()) {
            RemoveStandalone(*collider);
            collider->registered_ = false;
            collider->body_ = nullptr;
        }
    }
    for (const Ref<Rigidbody>& ref : bodies_) {
        if (Rigidbody* body = ref.Get()) body->registered_ = false;
    }
    if (g_current == this) g_current = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    Engine::Get();  // no engine, no world
    // Get() is for callers that cannot go on without a world, such as OnEnable. Teardown code uses
    // Current() and copes with null, since throwing from a destructor would end the program.
    if (PhysicsWorld* world = Current()) return *world;
    throw std::logic_error("no physics world is running (the engine's systems were not started)");
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* engine = Engine::TryGet();
    // Checked before g_current, so once the engine is gone callers see no world even if one is
    // still being torn down.
    if (!engine) return nullptr;
    if (g_current) return g_current;
    return engine->GetSystem<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    bullet_->world.setGravity(ToBullet(gravity));
    for (const Ref<Rigidbody>& ref : bodies_) {
        Rigidbody* body = ref.Get();
        if (body && body->sim_ && body->sim_->body && body->useGravity) body->sim_->body->setGravity(ToBullet(gravity));
    }
}

// The lower bound of 1 keeps FixedStep() from dividing by zero: 0 becomes 1, and 40 becomes 16.
void PhysicsWorld::SetSubsteps(int substeps) { substeps_ = std::clamp(substeps, 1, 16); }

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::ColliderEnabled(Collider& collider) {
    // Given once and kept through every later disable and enable. Pair keys and callback order are
    // built from it, so a new number here would make an old contact look like a new one.
    if (collider.sequence_ == 0) collider.sequence_ = nextSequence_++;
    if (!collider.registered_) {
        collider.registered_ = true;
        // Unlike the sequence, this is renewed each time the collider joins the list, so sorting
        // by it reproduces the order of colliders_.
        collider.listOrder_ = nextListOrder_++;
        colliders_.emplace_back(&collider);
    }
    // Building waits for Rebuild(), so a body whose ten colliders are enabled in a row gets one
    // compound rather than ten.
    pendingColliders_.emplace_back(&collider);
}

void PhysicsWorld::ColliderDisabled(Collider& collider) {
    // Taken out of Bullet at once, not queued: the Bullet object's user pointer is this collider's
    // address, and this also runs from the collider's destructor.
    RemoveStandalone(collider);
    if (collider.body_) {
        // The queued rebuild makes a compound without this collider's shape and works out the
        // body's inertia again.
        pendingBodies_.emplace_back(collider.body_);
        // The compound still holds the shape until the body is rebuilt; forget the link now.
        if (collider.body_->sim_) {
            // The slot is emptied rather than erased, so the other members keep the index of their
            // compound child. Until the rebuild, ColliderOf() gives null for this child and its
            // contacts are dropped.
            for (Ref<Collider>& member : collider.body_->sim_->colliders) {
                if (member.Get() == &collider) member.Reset();
            }
        }
        collider.body_ = nullptr;
    }
    collider.childIndex_ = -1;
    if (collider.registered_) {
        collider.registered_ = false;
        // Empty references are swept out in the same pass, so destroyed colliders do not pile up
        // in the list.
        std::erase_if(colliders_, [&](const Ref<Collider>& ref) { return ref.Get() == &collider || !ref; });
    }
}

void PhysicsWorld::BodyEnabled(Rigidbody& body) {
    if (!body.registered_) {
        body.registered_ = true;
        bodies_.emplace_back(&body);
    }
    pendingBodies_.emplace_back(&body);
    // Colliders below that were static scenery join the body.
    if (GameObject* owner = body.OwnerOrNull()) {
        for (Collider* collider : owner->GetComponentsInChildren<Collider>(true)) {
            if (collider->registered_ && !collider->body_) pendingColliders_.emplace_back(collider);
        }
    }
}

// Turns the body's colliders back into independent ones. They are only queued here; Rebuild() asks
// attachedRigidbody() afresh, so they may join an enabled body further up or become scenery.
void PhysicsWorld::BodyDisabled(Rigidbody& body) {
    std::vector<Ref<Collider>> members;
    // Copied first, because RemoveBodyFromWorld() destroys sim_ together with this list.
    if (body.sim_) members = body.sim_->colliders;
    RemoveBodyFromWorld(body);
    for (const Ref<Collider>& ref : members) {
        if (Collider* collider = ref.Get()) {
            collider->body_ = nullptr;
            collider->childIndex_ = -1;
            if (collider->registered_) pendingColliders_.emplace_back(collider);
        }
    }
    // Triggers that moved with the body become scenery triggers.
    if (GameObject* owner = body.OwnerOrNull()) {
        // Solid members may be queued a second time here. That costs an extra pass in Rebuild()
        // but gives the same result.
        for (Collider* collider : owner->GetComponentsInChildren<Collider>(true)) {
            if (collider->registered_) pendingColliders_.emplace_back(collider);
        }
    }
    if (body.registered_) {
        body.registered_ = false;
        std::erase_if(bodies_, [&](const Ref<Rigidbody>& ref) { return ref.Get() == &body || !ref; });
    }
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
    // A body that is not registered needs no mark, as BodyEnabled() queues a full build when it
    // comes back.
    if (body.registered_) pendingBodies_.emplace_back(&body);
}

void PhysicsWorld::AddVehicle(RaycastVehicle& vehicle, Rigidbody& chassis) {
    // Makes a repeated call harmless: a vehicle listed twice would apply its forces twice in each
    // substep.
    if (HasVehicle(vehicle)) return;
    // The chassis is held by a reference that empties itself, but the vehicle by its address. Its
    // entry must be gone before the vehicle is destroyed, or RunVehicles() would call Step() on a
    // dead object.
    vehicles_.push_back({&vehicle, Ref<Rigidbody>(&chassis)});
}

void PhysicsWorld::RemoveVehicle(const RaycastVehicle& vehicle) {
    auto found = std::find_if(vehicles_.begin(), vehicles_.end(), [&](const SteppedVehicle& v) { return v.vehicle == &vehicle; });
    if (found == vehicles_.end()) return;
    vehicles_.erase(found);
}

// PutIntoWorld() asks this to decide whether the body may fall asleep.
bool PhysicsWorld::CarriesVehicle(const Rigidbody& chassis) const {
    return std::any_of(vehicles_.begin(), vehicles_.end(), [&](const SteppedVehicle& v) { return v.chassis.Get() == &chassis; });
}

bool PhysicsWorld::HasVehicle(const RaycastVehicle& vehicle) const {
    return std::any_of(vehicles_.begin(), vehicles_.end(), [&](const SteppedVehicle& v) { return v.vehicle == &vehicle; });
}

// ---------------------------------------------------------------------------------------------
// Building

void PhysicsWorld::Flush() { Rebuild(); }

// Works through both queues until they are empty. They are swapped into locals first, so entries
// added while building land in the fresh queues and are handled on the next turn instead of
// disturbing the loop that runs now.
void PhysicsWorld::Rebuild() {
    // Colliders first: a solid one under a body only marks that body for rebuilding.
    while (!pendingColliders_.empty() || !pendingBodies_.empty()) {
        std::vector<Ref<Collider>> colliders;
        colliders.swap(pendingColliders_);
        for (const Ref<Collider>& ref : colliders) {
            Collider* collider = ref.Get();
            // A collider may have been disabled or destroyed after it was queued;
            // ColliderDisabled() clears registered_ without searching the queue.
            if (!collider || !collider->registered_) continue;
            Rigidbody* body = collider->attachedRigidbody();
            if (!collider->isTrigger && body) {
                RemoveStandalone(*collider);
                // The body pass below runs in the same turn, so the collider is without a Bullet
                // object only until then. When body_ already matches, the compound holds it and
                // nothing needs doing.
                if (collider->body_ != body) pendingBodies_.emplace_back(body);
            } else {
                // attachedRigidbody() returns body_ first, so a collider with body_ set gets here
                // only if isTrigger is now true. Its old body is rebuilt without the shape, and
                // the collider gets an object of its own.
                if (collider->body_) {
                    pendingBodies_.emplace_back(collider->body_);
                    collider->body_ = nullptr;
                    collider->childIndex_ = -1;
                }
                BuildStandalone(*collider);
            }
        }
        std::vector<Ref<Rigidbody>> bodies;
        bodies.swap(pendingBodies_);
        std::vector<Rigidbody*> done;
        for (const Ref<Rigidbody>& ref : bodies) {
            Rigidbody* body = ref.Get();
            if (!body || !body->registered_) continue;
            // A body is queued once per collider that joins or leaves it, and one build covers
            // them all.
            if (std::find(done.begin(), done.end(), body) != done.end()) continue;
            done.push_back(body);
            BuildBody(*body);
        }
    }
}

// Gives the collider its own Bullet object. The shape is made for the scale of this moment, so a
// later change of scale has no effect until the next build, while later moves are handled by
// SyncBeforeStep().
void PhysicsWorld::BuildStandalone(Collider& collider) {
    RemoveStandalone(collider);
    Transform& transform = collider.transform();
    auto standalone = std::make_unique<Collider::Standalone>();
    std::unique_ptr<CollisionShape> built = collider.BuildShape(transform.lossyScale());
    // The earlier object is already gone, so a collider that cannot make a shape stays registered
    // but takes no part in the simulation.
    if (!built) return;
    standalone->shape = std::move(built->bullet);
    Rigidbody* body = collider.attachedRigidbody();
    standalone->attached = Ref<Rigidbody>(body);
    // The pose stored here is what SyncBeforeStep() compares with to tell whether the object has
    // moved.
    WorldPose(transform, collider.center, standalone->placedPosition, standalone->placedRotation);
    // MovedScenery() looks only at watched transforms, so without this call the collider would
    // stay where it was built.
    transform.Watch();
    standalone->object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *standalone->object;
    object.setCollisionShape(standalone->shape.get());
    object.setWorldTransform(PoseOf(standalone->placedPosition, standalone->placedRotation));
    // A bare pointer with the kind beside it: ColliderOf() casts by the user index, so the two
    // must be set together and match.
    object.setUserPointer(&collider);
    object.setUserIndex(kOwnerCollider);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds the overlap and keeps its contact points but does not push the bodies
    // apart. Ray and sweep callbacks read the same flag through hasContactResponse() to pass over
    // triggers.
    if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // A trigger stays awake so it keeps meeting a body that has fallen asleep inside it (no
    // false exit); solid scenery sleeps like Bullet's static bodies, so the world skips its
    // bounds every step (SyncBeforeStep updates them when code moves it).
    object.setActivationState(collider.isTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const int group = GroupOf(collider, body != nullptr);
    bullet_->world.addCollisionObject(&object, group, MaskOf(group));
    // Ownership moves to the collider only after the object is in the world. From here on
    // RemoveStandalone() is the way out, since it takes the object from the world before freeing
    // it.
    collider.standalone_ = std::move(standalone);
}

void PhysicsWorld::RemoveStandalone(Collider& collider) {
    if (!collider.standalone_) return;
    // Must come before the reset: Bullet holds bare pointers to its objects and would go on using
    // the freed one.
    if (collider.standalone_->object) bullet_->world.removeCollisionObject(collider.standalone_->object.get());
    collider.standalone_.reset();
}

// A body's compound shape with the shapes and colliders it is made of.
struct PhysicsWorld::BodyShape {
    std::unique_ptr<btCompoundShape> compound;
    // btCompoundShape keeps bare pointers to its children, so these owners must live as long as
    // the compound is in use.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<Ref<Collider>> colliders;
};

// Rebuilds a body in place. The btRigidBody is reused and its velocity carried over, so adding or
// removing a collider does not stop a moving body.
void PhysicsWorld::BuildBody(Rigidbody& body) {
    // A body held kinematic has no motion of its own in Bullet: what it starts with once
    // simulated again is the velocity last set on it (none, unless the game hands one back).
    const bool wasHeld = body.sim_ && body.sim_->inWorld && body.sim_->kinematicInWorld;
    // Read before anything is taken apart. For a kinematic body the velocity in Bullet is merely
    // derived from how its pose was moved, so the component's stored value is taken instead.
    const Vec3 keptVelocity = wasHeld ? body.velocity_ : body.velocity();
    const Vec3 keptAngular = wasHeld ? body.angularVelocity_ : body.angularVelocity();
    TakeOutOfWorld(body);
    if (!body.sim_) body.sim_ = std::make_unique<Rigidbody::Simulated>();
    BodyShape shape = BuildCompound(body, SolidMembers(body.gameObject()));
    PutIntoWorld(body, std::move(shape), keptVelocity, keptAngular);
    // Comes last because it compares against the body that the triggers should now be attached to.
    RebuildAttachedTriggers(body);
}

// Lighter than RemoveBodyFromWorld(): the btRigidBody and the vehicles on it stay, ready for
// PutIntoWorld(). Removal also drops Bullet's cached contact pairs, which refer to the shape about
// to be replaced.
void PhysicsWorld::TakeOutOfWorld(Rigidbody& body) {
    btRigidBody* previous = body.sim_ && body.sim_->body ? body.sim_->body.get() : nullptr;
    if (previous && body.sim_->inWorld) {
        bullet_->world.removeRigidBody(previous);
        body.sim_->inWorld = false;
    }
}

std::vector<Collider*> PhysicsWorld::SolidMembers(const GameObject& owner) {
    // The solid colliders of this object and of children without a body of their own.
    std::vector<Collider*> members;
    // A depth-first walk with an explicit stack. An inactive object, or one with an enabled body
    // of its own, is left before its children are pushed, so its whole subtree is cut off.
    std::vector<const GameObject*> stack{&owner};
    while (!stack.empty()) {
        const GameObject* object = stack.back();
        stack.pop_back();
        if (!object->activeInHierarchy()) continue;
        if (object != &owner) {
            Rigidbody* own = object->GetComponent<Rigidbody>();
            if (own && own->isActiveAndEnabled()) continue;
        }
        for (const auto& component : object->components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            // registered_ stands for enabled here, as it is set in ColliderEnabled() and cleared
            // in ColliderDisabled().
            if (collider && collider->registered_ && !collider->isTrigger) members.push_back(collider);
        }
        // Pushed in reverse so that the first child is popped first. Members then come in
        // hierarchy order, which gives the compound the same child order on every rebuild.
        for (auto it = object->children().rbegin(); it != object->children().rend(); ++it) stack.push_back(it->get());
    }
    return members;
}

PhysicsWorld::BodyShape PhysicsWorld::BuildCompound(Rigidbody& body, const std::vector<Collider*>& members) {
    Transform& transform = body.gameObject().transform();
    const Vec3 bodyPosition = transform.position();
    const Quat inverseRotation = glm::inverse(transform.rotation());
    BodyShape built;
    built.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(members.size()));
    for (Collider* collider : members) {
        Transform& colliderTransform = collider->transform();
        std::unique_ptr<CollisionShape> made = collider->BuildShape(colliderTransform.lossyScale());
        // Skipped before anything is recorded, so compound children, shapes and colliders keep
        // matching indices.
        if (!made) continue;
        std::unique_ptr<btCollisionShape> shape = std::move(made->bullet);
        // A solid collider must not be in the world twice, as scenery and as part of a body, or
        // the body would collide with its own shape.
        RemoveStandalone(*collider);
        // Children are placed relative to the centre of mass, which is the compound's origin. For
        // an unturned body at (10, 0, 0) with centerOfMass (0, 0.5, 0) and a collider centred at
        // world (12, 1, 0), the offset is (2, 1, 0) - (0, 0.5, 0) = (2, 0.5, 0).
        Vec3 offset = inverseRotation * (colliderTransform.TransformPoint(collider->center) - bodyPosition) - body.centerOfMass;
        Quat turn = inverseRotation * colliderTransform.rotation();
        built.compound->addChildShape(PoseOf(offset, turn), shape.get());
        collider->body_ = &body;
        // The size before the append is the index addChildShape() has just used. GatherContacts()
        // and the queries depend on this to name the collider that was hit.
        collider->childIndex_ = static_cast<int>(built.colliders.size());
        built.colliders.emplace_back(collider);
        built.shapes.push_back(std::move(shape));
    }
    return built;
}

void PhysicsWorld::PutIntoWorld(Rigidbody& body, BodyShape shape, Vec3 keptVelocity, Vec3 keptAngular) {
    Rigidbody::Simulated& sim = *body.sim_;
    Transform& transform = body.gameObject().transform();
    const Vec3 bodyPosition = transform.position();
    const Quat bodyRotation = transform.rotation();
    btCompoundShape& compound = *shape.compound;

    const bool kinematic = body.isKinematic();
    // Bullet reads a mass of 0 as immovable, which suits a kinematic body. The floor of 1e-3 keeps
    // a dynamic body with zero or negative mass from being taken for one.
    const float mass = kinematic ? 0.0f : std::max(body.mass, 1e-3f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic && compound.getNumChildShapes() > 0) compound.calculateLocalInertia(mass, inertia);
    // A body without colliders has no shape to work an inertia from, and Bullet treats zero
    // inertia as unable to turn. A tenth of the mass per axis keeps it turning: mass 10 gives 1.
    if (!kinematic && compound.getNumChildShapes() == 0) inertia = btVector3(mass, mass, mass) * 0.1f;

    if (!sim.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &compound, inertia);
        sim.body = std::make_unique<btRigidBody>(info);
    } else {
        sim.body->setCollisionShape(&compound);
        sim.body->setMassProps(mass, inertia);
    }
    btRigidBody& rb = *sim.body;
    // These assignments free the previous compound and its child shapes, so the body must already
    // point to the new compound, as it does after either branch above.
    sim.compound = std::move(shape.compound);
    sim.childShapes = std::move(shape.shapes);
    sim.colliders = std::move(shape.colliders);
    rb.updateInertiaTensor();
    rb.setUserPointer(&body);
    rb.setUserIndex(kOwnerBody);
    // Maps a drag from 0 upwards into Bullet's 0 to 1 range, where damping is the share of speed
    // lost per second: drag 0 gives 0, 1 gives 0.5 and 3 gives 0.75. Negative drag counts as 0.
    rb.setDamping(std::max(body.drag, 0.0f) / (1.0f + std::max(body.drag, 0.0f)),
                  std::max(body.angularDrag, 0.0f) / (1.0f + std::max(body.angularDrag, 0.0f)));
    rb.setRestitution(0.0f);
    rb.setFriction(0.6f);
    const btTransform pose = BodyPose(body, bodyPosition, bodyRotation);
    rb.setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from the step between this pose and the world
    // pose. Left at an old value, it would read the placement as a sudden jump.
    rb.setInterpolationWorldTransform(pose);
    sim.kinematicFrom = pose;
    sim.kinematicTo = pose;
    // Both flags are cleared because Bullet marks a body static when its mass is 0, and a reused
    // body may still be marked kinematic from its last build.
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    using namespace physics_groups;
    int group = kDynamic;
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        group = kKinematic;
        rb.setActivationState(DISABLE_DEACTIVATION);
    } else if (CarriesVehicle(body)) {
        // A raycast vehicle's chassis never sleeps, or it stays where it stopped whatever the
        // engine force: a body made kinematic and back keeps the vehicle built on it.
        rb.forceActivationState(ACTIVE_TAG);
        rb.setActivationState(DISABLE_DEACTIVATION);
    } else {
        // setActivationState() is ignored once a body is in DISABLE_DEACTIVATION. Only the forced
        // call lets a body that was kinematic or carried a vehicle fall asleep again.
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
    // Must come before addRigidBody(), which reads the flags to decide whether the body is static,
    // and so whether it is stepped at all.
    rb.setCollisionFlags(flags);
    bullet_->world.addRigidBody(&rb, group, MaskOf(group));
    // Gravity is set by addRigidBody from the world; a body without gravity opts out after.
    rb.setGravity(body.useGravity ? ToBullet(gravity_) : btVector3(0, 0, 0));
    if (kinematic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.setLinearVelocity(ToBullet(keptVelocity));
        rb.setAngularVelocity(ToBullet(keptAngular));
    }
    sim.inWorld = true;
    sim.kinematicInWorld = kinematic;
    // Recorded as if just written back, so the next SyncBeforeStep() does not take the fresh
    // placement for a move made by game code.
    sim.writtenPosition = bodyPosition;
    sim.writtenRotation = bodyRotation;
    sim.written = true;
    sim.writtenVersion = transform.worldVersion();
}

void PhysicsWorld::RebuildAttachedTriggers(Rigidbody& body) {
    // Triggers below move with the body; rebuild them so their filter group says so.
    for (Collider* collider : body.gameObject().GetComponentsInChildren<Collider>(false)) {
        if (collider->registered_ && collider->isTrigger && collider->attachedRigidbody() == &body) {
            // Triggers already attached to this body are left alone; rebuilding them each time
            // would throw away their objects and cached contacts for nothing.
            if (!collider->standalone_ || collider->standalone_->attached.Get() != &body) BuildStandalone(*collider);
        }
    }
}

// Ends the body's whole Bullet side, unlike TakeOutOfWorld(). Vehicles on it are dropped, members
// are unlinked and sim_ is freed, which is why callers that need the member list copy it first.
void PhysicsWorld::RemoveBodyFromWorld(Rigidbody& body) {
    if (!body.sim_) return;
    // The index advances only when nothing was erased, since an erase moves the next entry into
    // the same place. Entries whose chassis no longer exists go in the same pass.
    for (std::size_t i = 0; i < vehicles_.size();) {
        Rigidbody* owner = vehicles_[i].chassis.Get();
        if (owner == &body || !owner) {
            vehicles_.erase(vehicles_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (body.sim_->body) {
        // Saved on the component before sim_ is freed, because Bullet's copy goes with it.
        body.velocity_ = FromBullet(body.sim_->body->getLinearVelocity());
        body.angularVelocity_ = FromBullet(body.sim_->body->getAngularVelocity());
        if (body.sim_->inWorld) bullet_->world.removeRigidBody(body.sim_->body.get());
    }
    for (const Ref<Collider>& ref : body.sim_->colliders) {
        // A member may have moved to another body in the meantime, so only links that still point
        // here are cut.
        if (Collider* collider = ref.Get(); collider && collider->body_ == &body) {
            collider->body_ = nullptr;
            collider->childIndex_ = -1;
        }
    }
    body.sim_.reset();
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::SyncBeforeStep() {
    for (const Ref<Rigidbody>& ref : bodies_) {
        Rigidbody* body = ref.Get();
        if (!body || !body->sim_ || !body->sim_->inWorld) continue;
        Rigidbody::Simulated& sim = *body->sim_;
        Transform& transform = body->transform();
        btRigidBody& rb = *sim.body;
        // Taken for every body in the world before Bullet runs. SendCollisionEnters() needs the
        // speeds from before the solver changes them.
        sim.linearBeforeStep = rb.getLinearVelocity();
        sim.angularBeforeStep = rb.getAngularVelocity();
        if (sim.kinematicInWorld) {
            // Only the two ends are set here. FixedStep() moves the body between them, so it
            // pushes others along the way instead of jumping into them.
            sim.kinematicFrom = rb.getWorldTransform();
            sim.kinematicTo = BodyPose(*body, transform.position(), transform.rotation());
            continue;
        }
        // A body whose transform kept its version since the write-back is where Bullet left it.
        if (sim.written && sim.writtenVersion == transform.worldVersion()) continue;
        const Vec3 position = transform.position();
        const Quat rotation = transform.rotation();
        if (!sim.written || Moved(position, sim.writtenPosition) || Turned(rotation, sim.writtenRotation)) {
            // Code moved the object: the body jumps there and keeps its velocity.
            const btTransform pose = BodyPose(*body, position, rotation);
            rb.setWorldTransform(pose);
            rb.setInterpolationWorldTransform(pose);
            // A sleeping body that is moved would otherwise hang at its new place, since Bullet
            // does not simulate it until something wakes it.
            rb.activate(true);
            bullet_->world.updateSingleAabb(&rb);
            sim.writtenPosition = position;
            sim.writtenRotation = rotation;
            sim.written = true;
        }
        // Stored even when the difference was too small to count, so the comparison is not
        // repeated for a transform that has not changed again.
        sim.writtenVersion = transform.worldVersion();
    }
    // Triggers under a body have standalone objects too, so they are placed here along with the
    // scenery.
    for (Collider* collider : MovedScenery()) {
        Collider::Standalone& standalone = *collider->standalone_;
        const Transform& transform = collider->transform();
        Vec3 position;
        Quat rotation;
        WorldPose(transform, collider->center, position, rotation);
        if (Moved(position, standalone.placedPosition) || Turned(rotation, standalone.placedRotation)) {
            standalone.placedPosition = position;
            standalone.placedRotation = rotation;
            standalone.object->setWorldTransform(PoseOf(position, rotation));
            // Solid scenery sleeps and the world refreshes bounds of awake objects only, so
            // without this call the broadphase would keep looking for it at its old place.
            bullet_->world.updateSingleAabb(standalone.object.get());
        }
    }
}

std::vector<Collider*> PhysicsWorld::MovedScenery() {
    // Colliders register with the current world, which alone watches their transforms.
    if (g_current != this) return {};
    std::vector<Collider*> moved;
    for (Transform* transform : Transform::TakeWatchedMoves()) {
        for (const auto& component : transform->gameObject().components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            // A watched transform can carry a collider that has since joined a body or failed to
            // build a shape. Neither has a standalone object, and the caller uses that object
            // without a check.
            if (collider && collider->registered_ && collider->standalone_ && collider->standalone_->object) moved.push_back(collider);
        }
    }
    // In the order of the world's list, as a sweep over every collider would meet them: Bullet's
    // tree takes the new bounds one after another.
    std::sort(moved.begin(), moved.end(), [](const Collider* a, const Collider* b) { return a->listOrder_ < b->listOrder_; });
    return moved;
}

void PhysicsWorld::WriteBackAfterStep() {
    for (const Ref<Rigidbody>& ref : bodies_) {
        Rigidbody* body = ref.Get();
        // Kinematic bodies are left out because their transform drives Bullet, not the other way
        // round.
        if (!body || !body->sim_ || !body->sim_->inWorld || body->sim_->kinematicInWorld) continue;
        Rigidbody::Simulated& sim = *body->sim_;
        const btTransform& pose = sim.body->getWorldTransform();
        const Quat rotation = glm::normalize(FromBullet(pose.getRotation()));
        // Undoes BodyPose(): Bullet's origin is the centre of mass, so the rotated centerOfMass
        // comes off to get back to the object's own position.
        const Vec3 position = FromBullet(pose.getOrigin()) - rotation * body->centerOfMass;
        Transform& transform = body->transform();
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        // Read back instead of reusing the values just set, because going through parent
        // transforms can change the last bits. The next comparison then has equal terms on both
        // sides.
        sim.writtenPosition = transform.position();
        sim.writtenRotation = transform.rotation();
        sim.written = true;
        sim.writtenVersion = transform.worldVersion();
    }
}

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    // Written as a negated test so that NaN is refused along with zero and negative times.
    if (!(fixedDeltaTime > 0.0f)) return;
    Rebuild();
    SyncBeforeStep();
    // The step is divided, not repeated: 0.02 s with 4 substeps makes four steps of 0.005 s.
    const float h = fixedDeltaTime / static_cast<float>(substeps_);
    // While this is set, Raycast() and OverlapSphere() do not rebuild, so a query made from a
    // vehicle's Step() cannot replace Bullet objects in the middle of the step.
    stepping_ = true;
    for (int i = 0; i < substeps_; ++i) {
        // The share of the move reached at the end of this substep. With 4 substeps it is 0.25,
        // 0.5, 0.75 and 1, so the body ends exactly on its target.
        const float t = static_cast<float>(i + 1) / static_cast<float>(substeps_);
        for (const Ref<Rigidbody>& ref : bodies_) {
            Rigidbody* body = ref.Get();
            if (!body || !body->sim_ || !body->sim_->inWorld || !body->sim_->kinematicInWorld) continue;
            Rigidbody::Simulated& sim = *body->sim_;
            btTransform pose;
            pose.setOrigin(sim.kinematicFrom.getOrigin().lerp(sim.kinematicTo.getOrigin(), t));
            pose.setRotation(sim.kinematicFrom.getRotation().slerp(sim.kinematicTo.getRotation(), t));
            // Bullet derives the body's velocity from how far this moved it during the substep.
            // Even parts give a steady speed; the whole move in one of 4 substeps would appear
            // four times as fast.
            sim.body->setWorldTransform(pose);
        }
        RunVehicles(h);
        // A maximum of 0 substeps makes Bullet take a single step of exactly h. Otherwise it would
        // collect time and advance in fixed steps of its own.
        bullet_->world.stepSimulation(h, 0);
    }
    // Cleared before the callbacks, so a query made from one of them can see colliders enabled
    // just before it.
    stepping_ = false;
    WriteBackAfterStep();
    // Contacts are read once, after the last substep. A touch that has already ended in an earlier
    // substep is not reported.
    DispatchContacts();
}

void PhysicsWorld::RunVehicles(float h) {
    // Before the internal step rather than after it (where Bullet runs its own actions): a
    // vehicle's spring then meets gravity in the same integration, and a parked car reads a
    // velocity of zero instead of the one step of gravity its springs are about to cancel.
    for (const SteppedVehicle& stepped : vehicles_) {
        Rigidbody* owner = stepped.chassis.Get();
        // A vehicle whose chassis is out of the world for now is passed over but keeps its entry.
        if (owner && owner->sim_ && owner->sim_->inWorld) stepped.vehicle->Step(h);
    }
}

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider& a, const Collider& b) {
    // The smaller number goes first, so both orders of a pair share one key: 7 and 3 give (3, 7)
    // either way. Sequence numbers are not reused, unlike addresses, so a new collider cannot
    // inherit an old pair.
    return {std::min(a.sequence(), b.sequence()), std::max(a.sequence(), b.sequence())};
}

Collider* PhysicsAccess::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() == kOwnerBody) {
        auto* body = static_cast<Rigidbody*>(object->getUserPointer());
        if (!body || !body->sim_) return nullptr;
        const auto& members = body->sim_->colliders;
        // Returned even when null: the slot of a collider disabled since the last build is empty,
        // and naming another member in its place would blame the wrong one.
        if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < members.size()) return members[static_cast<std::size_t>(childIndex)].Get();
        // For an unknown or out-of-range child any live member will do, and the first is taken so
        // that the hit still leads to the body.
        for (const Ref<Collider>& member : members) {
            if (Collider* collider = member.Get()) return collider;
        }
    }
    return nullptr;
}

struct PhysicsWorld::SolidContact {
    // `a` is the side that hears the contact first, as ordered in GatherContacts().
    Ref<Collider> a, b;
    Vec3 point, normal;  // normal points from b towards a
};

// The pairs touching after this step, by pair key.
struct PhysicsWorld::ContactsNow {
    std::map<PairKey, TriggerPair> triggers;
    std::map<PairKey, SolidContact> solids;
};

struct PhysicsWorld::TriggerChanges {
    std::vector<TriggerPair> enters, stays, exits;
};

namespace {

// The mass a collider's body resists with: 0 for static scenery and kinematic bodies, which
// nothing moves.
float MovableMass(const Collider& collider) {
    const Rigidbody* body = collider.attachedRigidbody();
    if (!body || body->isKinematic() || !(body->mass > 0)) return 0;
    return body->mass;
}

// The impulse that stops two bodies closing at `relativeVelocity` along `normal` (which points
// towards `self`): reduced mass times closing speed.
float ImpactImpulse(const Collider& self, const Collider& other, const Vec3& relativeVelocity, const Vec3& normal) {
    // relativeVelocity is self minus other and the normal points to self, so approaching bodies
    // give a negative dot product. Falling at (0, -3, 0) onto ground with normal (0, 1, 0) closes
    // at 3.
    const float closing = -glm::dot(relativeVelocity, normal);
    if (!(closing > 0)) return 0;
    const float a = MovableMass(self);
    const float b = MovableMass(other);
    if (a == 0 && b == 0) return 0;
    // Masses 1000 and 500 reduce to 500000 / 1500 = 333.3, which at 3 m/s gives 1000 N s. Against
    // an immovable side the mass counts in full: 1000 at 3 m/s gives 3000.
    const float reduced = a == 0 ? b : (b == 0 ? a : a * b / (a + b));
    return reduced * closing;
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
    // Everything is copied out of Bullet before the first callback, since a callback may trigger a
    // rebuild that destroys the manifolds.
    ContactsNow now = GatherContacts();
    // Both records move on before any call goes out: a hook may change the world.
    const TriggerChanges changes = CompareTriggers(now.triggers);
    const std::vector<SolidContact> solidEnters = NewSolidContacts(now.solids);
    triggerPairs_ = std::move(now.triggers);
    // Holds just the pairs touching now, so two colliders that part for one step and meet again
    // count as a new collision.
    solidPairs_.clear();
    for (const auto& entry : now.solids) solidPairs_.emplace(entry.first, true);
    SendTriggerChanges(changes);
    SendCollisionEnters(solidEnters);
}

PhysicsWorld::ContactsNow PhysicsWorld::GatherContacts() const {
    ContactsNow now;
    btDispatcher& dispatcher = *bullet_->world.getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* objectA = manifold->getBody0();
        const btCollisionObject* objectB = manifold->getBody1();
        const bool compoundA = objectA->getCollisionShape()->isCompound();
        const bool compoundB = objectB->getCollisionShape()->isCompound();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Bullet keeps contact points for shapes that are close but still apart, so a manifold
            // alone does not mean a touch.
            if (point.getDistance() > kContactDistance) continue;
            // The child index means something for a compound only. For a triangle mesh the same
            // field holds a triangle number, so -1 is passed instead.
            Collider* a = PhysicsAccess::ColliderOf(objectA, compoundA ? point.m_index0 : -1);
            Collider* b = PhysicsAccess::ColliderOf(objectB, compoundB ? point.m_index1 : -1);
            if (!a || !b || a == b) continue;
            // Bullet's normal points from B to A; the record keeps it pointing towards `a`.
            Vec3 normal = FromBullet(point.m_normalWorldOnB);
            // The point on B's surface goes with `b`. When the sides are swapped below, the point
            // on A is taken and the normal turned, so the record still has `b`'s surface and a
            // normal towards `a`.
            Vec3 where = FromBullet(point.getPositionWorldOnB());
            if (HearsFirst(*b, *a)) {
                std::swap(a, b);
                normal = -normal;
                where = FromBullet(point.getPositionWorldOnA());
            }
            const PairKey key = KeyOf(*a, *b);
            if (a->isTrigger || b->isTrigger) {
                now.triggers.try_emplace(key, TriggerPair{Ref<Collider>(a), Ref<Collider>(b)});
            } else {
                // The first point found stands for the pair, and further points of the same two
                // colliders are ignored. Colliders of one body have separate keys, so each can
                // report its own contact.
                now.solids.try_emplace(key, SolidContact{Ref<Collider>(a), Ref<Collider>(b), where, normal});
            }
        }
    }
    // A trigger needs a body on one side (scenery meeting scenery is never reported).
    std::erase_if(now.triggers, [](const auto& entry) {
        const Collider* a = entry.second.a.Get();
        const Collider* b = entry.second.b.Get();
        return !a || !b || (!a->attachedRigidbody() && !b->attachedRigidbody());
    });
    return now;
}

// With pairs (1, 2) and (1, 3) from last step and (1, 3) and (2, 3) now, (1, 3) stays, (2, 3)
// enters and (1, 2) exits. The maps are sorted by key, so the calls follow enable order and not
// Bullet's order.
PhysicsWorld::TriggerChanges PhysicsWorld::CompareTriggers(const std::map<PairKey, TriggerPair>& now) const {
    TriggerChanges changes;
    for (const auto& [key, pair] : now) {
        if (triggerPairs_.count(key)) changes.stays.push_back(pair);
        else changes.enters.push_back(pair);
    }
    for (const auto& [key, pair] : triggerPairs_) {
        if (!now.count(key)) changes.exits.push_back(pair);
    }
    return changes;
}

std::vector<PhysicsWorld::SolidContact> PhysicsWorld::NewSolidContacts(const std::map<PairKey, SolidContact>& now) const {
    std::vector<SolidContact> enters;
    for (const auto& [key, solid] : now) {
        // There is no stay or exit for solid contacts; a pair already known from the last step is
        // simply left out.
        if (!solidPairs_.count(key)) enters.push_back(solid);
    }
    return enters;
}

void PhysicsWorld::SendTriggerChanges(const TriggerChanges& changes) {
    auto sendPair = [](const TriggerPair& pair, const char* operation, void (Component::*hook)(Collider&)) {
        // Applies to exits as well: when one side was disabled or destroyed, the pair sends
        // nothing, though its record is gone all the same.
        if (!Usable(pair.a) || !Usable(pair.b)) return;
        SendTo(*pair.a.Get(), operation, [&](Component& c) {
            // Fetched again for each component, because a hook called just before may have
            // destroyed the other collider.
            if (Collider* other = pair.b.Get()) (c.*hook)(*other);
        });
        // The first side's hooks may have disabled either collider, so the second side is told
        // only if both are still usable.
        if (!Usable(pair.a) || !Usable(pair.b)) return;
        SendTo(*pair.b.Get(), operation, [&](Component& c) {
            if (Collider* other = pair.a.Get()) (c.*hook)(*other);
        });
    };
    for (const TriggerPair& pair : changes.enters) sendPair(pair, "OnTriggerEnter", &Component::OnTriggerEnter);
    for (const TriggerPair& pair : changes.stays) sendPair(pair, "OnTriggerStay", &Component::OnTriggerStay);
    for (const TriggerPair& pair : changes.exits) sendPair(pair, "OnTriggerExit", &Component::OnTriggerExit);
}

void PhysicsWorld::SendCollisionEnters(const std::vector<SolidContact>& enters) {
    // Impact speeds use the velocities from before the step; after it the solver has
    // already stopped the bodies.
    auto velocityAt = [](const Collider& collider, const Vec3& point) {
        Rigidbody* body = collider.attachedRigidbody();
        if (!body || !body->sim_ || !body->sim_->body) return Vec3(0, 0, 0);
        const Rigidbody::Simulated& sim = *body->sim_;
        const btVector3 r = ToBullet(point) - sim.body->getCenterOfMassPosition();
        // Speed at a point is the linear velocity plus spin cross offset. A body at rest spinning
        // at (0, 2, 0) moves with (0, 0, -6) at offset (3, 0, 0), so a turning body can strike
        // hard without travelling.
        return FromBullet(sim.linearBeforeStep + sim.angularBeforeStep.cross(r));
    };
    for (const SolidContact& solid : enters) {
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& selfRef = side == 0 ? solid.a : solid.b;
            const Ref<Collider>& otherRef = side == 0 ? solid.b : solid.a;
            // Leaves only this contact: if the first side's callback disabled or destroyed a
            // collider, the second side is not told, and the loop goes on with the next pair.
            if (!Usable(selfRef) || !Usable(otherRef)) break;
            Collider& self = *selfRef.Get();
            Collider& other = *otherRef.Get();
            Collision collision;
            collision.gameObject = Ref<GameObject>(other.OwnerOrNull());
            collision.collider = otherRef;
            collision.rigidbody = Ref<Rigidbody>(other.attachedRigidbody());
            collision.point = solid.point;
            // The record's normal points to `a`, so it is turned for `b`; each listener then sees
            // a normal pointing at itself.
            collision.normal = side == 0 ? solid.normal : -solid.normal;
            collision.relativeVelocity = velocityAt(self, solid.point) - velocityAt(other, solid.point);
            collision.impulse = ImpactImpulse(self, other, collision.relativeVelocity, collision.normal);
            SendTo(self, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(collision); });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {


// How a segment meets a box.
enum class BoxHit { kMiss, kHit, kStartsInside };

// Intersects the segment with a box in its own frame (slab test).
BoxHit RayBox(const btTransform& pose, const btVector3& halfExtents, const btVector3& from, const btVector3& to,
              float& fraction, btVector3& normal) {
    const btTransform inverse = pose.inverse();
    const btVector3 o = inverse * from;
    const btVector3 d = inverse.getBasis() * (to - from);
    // The part of the segment inside all slabs so far, as fractions of its length. It starts as
    // the whole segment, so a box behind the start or past the end empties it and counts as a
    // miss.
    float enter = 0, leave = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this pair of faces would divide by almost zero. It either lies
        // between them, and the axis sets no limit, or misses the box.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -halfExtents[i] || o[i] > halfExtents[i]) return BoxHit::kMiss;
            continue;
        }
        // For half extent 1 and a segment from x = -3 to x = 1, t0 is (-1 + 3) / 4 = 0.5 and t1 is
        // (1 + 3) / 4 = 1. It enters at 0.5 through the -x face, so the normal is -x.
        float t0 = (-halfExtents[i] - o[i]) / d[i];
        float t1 = (halfExtents[i] - o[i]) / d[i];
        float s = -1;
        // Travelling towards negative values meets the positive face first, so the two fractions
        // trade places and the normal's sign turns.
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return BoxHit::kMiss;
    }
    // No face was crossed after the start, so the segment begins inside the box or exactly on its
    // surface.
    if (axis < 0) return BoxHit::kStartsInside;
    btVector3 local(0, 0, 0);
    local[axis] = sign;
    normal = pose.getBasis() * local;
    fraction = enter;
    return BoxHit::kHit;
}

// Keeps the nearest solid hit of a ray. Boxes (kerbs, roads, bays: most of the scenery) are met
// with the exact slab test as the broadphase offers them, and Bullet's own narrow test is
// skipped for them: it is slower, and on a large box its hits sit centimetres off the face.
// A ray that starts inside a box is left to Bullet.
class NearestSolidRay : public btCollisionWorld::RayResultCallback {
public:
    // The best hit so far from both sources, the slab test and Bullet's narrow test. A null object
    // means nothing was hit.
    struct Nearest {
        const btCollisionObject* object = nullptr;
        float fraction = 1;
        btVector3 normal{0, 1, 0};
        int childIndex = -1;
    };

    NearestSolidRay(const btVector3& from, const btVector3& to, const btCollisionObject* ignore)
        : from_(from), to_(to), ignore_(ignore) {}

    const Nearest& nearest() const { return nearest_; }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Triggers are dropped here by their missing contact response, in addition to the group
        // filter below.
        if (!object || object == ignore_ || !object->hasContactResponse()) return false;
        if (!RayResultCallback::needsCollision(proxy)) return false;
        if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        const auto* box = static_cast<const btBoxShape*>(object->getCollisionShape());
        float fraction = 1;
        btVector3 normal;
        switch (RayBox(object->getWorldTransform(), box->getHalfExtentsWithMargin(), from_, to_, fraction, normal)) {
            // Returning false after a hit is intended: the hit is already recorded, and false only
            // tells Bullet to skip its own test. Boxes inside a body's compound do not come this
            // way, as the shape type there is the compound's.
            case BoxHit::kHit: Offer(object, fraction, normal); return false;
            case BoxHit::kMiss: return false;
            case BoxHit::kStartsInside: return true;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // For a compound shape Bullet names the child it met as the "triangle" of the result.
        int child = -1;
        if (result.m_localShapeInfo && result.m_collisionObject->getCollisionShape()->isCompound())
            child = result.m_localShapeInfo->m_triangleIndex;
        Offer(result.m_collisionObject, result.m_hitFraction, normal, child);
        // Reports the nearest hit of both kinds, so Bullet can leave out objects behind a box that
        // the slab test already found.
        m_closestHitFraction = nearest_.fraction;
        m_collisionObject = nearest_.object;
        return m_closestHitFraction;
    }

private:
    void Offer(const btCollisionObject* object, float fraction, const btVector3& normal, int childIndex = -1) const {
        // Needed because the broadphase offers objects in no promised order of distance. On a tie
        // the first hit stays.
        if (nearest_.object && fraction >= nearest_.fraction) return;
        nearest_ = {object, fraction, normal, childIndex};
    }

    btVector3 from_, to_;
    const btCollisionObject* ignore_;
    mutable Nearest nearest_;  // written from needsCollision, which Bullet calls as const
};

// Collects the colliders a probe shape overlaps.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject* probe, bool includeTriggers, const btCollisionObject* ignore)
        : probe_(probe), includeTriggers_(includeTriggers), ignore_(ignore) {}

    std::vector<Collider*>& found() { return found_; }

    // The base class's group and mask test is not called, so includeTriggers_ alone decides
    // whether triggers are found.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!object || object == probe_ || object == ignore_) return false;
        if (ignore_ && object->getUserIndex() == kOwnerCollider) {
            // A trigger that moves with the ignored body belongs to it as well.
            const Collider* collider = static_cast<const Collider*>(object->getUserPointer());
            const Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
            if (body && PhysicsAccess::Body(*body) == ignore_) return false;
        }
        return includeTriggers_ || object->hasContactResponse();
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports points of shapes that are near but apart; a positive distance is a
        // gap, not an overlap.
        if (point.getDistance() > 0) return 0;
        const bool probeIsA = a->getCollisionObject() == probe_;
        const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        const int index = probeIsA ? indexB : indexA;
        Collider* collider = PhysicsAccess::ColliderOf(other, other->getCollisionShape()->isCompound() ? index : -1);
        // One collider can give several contact points, for instance one per triangle of a mesh,
        // but is listed once.
        if (collider && std::find(found_.begin(), found_.end(), collider) == found_.end()) found_.push_back(collider);
        return 0;
    }

private:
    const btCollisionObject* probe_;
    bool includeTriggers_;
    const btCollisionObject* ignore_;
    std::vector<Collider*> found_;
};

}  // namespace

Rigidbody* PhysicsAccess::BodyOf(const btCollisionObject* object) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kOwnerBody) return static_cast<Rigidbody*>(object->getUserPointer());
    return nullptr;
}

bool PhysicsAccess::CastSolidRay(const PhysicsWorld& world, Vec3 from, Vec3 to, const btCollisionObject* ignore,
                                 SolidRayHit* hit) {
    const btVector3 a = ToBullet(from), b = ToBullet(to);
    // A segment shorter than about 1e-6 has no usable direction and is reported as no hit.
    if ((b - a).length2() < 1e-12f) return false;
    NearestSolidRay callback(a, b, ignore);
    // Static, dynamic and kinematic masks include kRay, so the filter passes them in both
    // directions.
    callback.m_collisionFilterGroup = physics_groups::kRay;
    callback.m_collisionFilterMask = physics_groups::kStatic | physics_groups::kDynamic | physics_groups::kKinematic;
    World(world).rayTest(a, b, callback);
    const NearestSolidRay::Nearest& nearest = callback.nearest();
    if (!nearest.object) return false;
    if (hit) {
        hit->fraction = nearest.fraction;
        hit->normal = FromBullet(nearest.normal.normalized());
        hit->object = nearest.object;
        hit->childIndex = nearest.childIndex;
        hit->point = from + (to - from) * nearest.fraction;
    }
    return true;
}

// Tests the world as last built: colliders enabled since then are not seen until Rebuild() runs,
// for example through Flush(). SphereCast() behaves the same.
bool PhysicsWorld::CastRay(Vec3 from, Vec3 to, const Rigidbody* ignore, RayHit* hit) const {
    SolidRayHit solid;
    // Null when the body is not in the world, in which case nothing is skipped. Otherwise all its
    // solid colliders are skipped together, since they form one Bullet object.
    const btCollisionObject* skipped = ignore ? PhysicsAccess::Body(*ignore) : nullptr;
    if (!PhysicsAccess::CastSolidRay(*this, from, to, skipped, &solid)) return false;
    if (hit) {
        hit->point = solid.point;
        hit->normal = solid.normal;
        hit->fraction = solid.fraction;
        hit->distance = solid.fraction * glm::length(to - from);
        Collider* collider = PhysicsAccess::ColliderOf(solid.object, solid.childIndex);
        hit->collider = Ref<Collider>(collider);
        hit->rigidbody = Ref<Rigidbody>(PhysicsAccess::BodyOf(solid.object));
        hit->gameObject = Ref<GameObject>(collider ? collider->OwnerOrNull() : nullptr);
    }
    return true;
}

namespace {

// The first solid collider a swept ball meets, leaving out triggers and one ignored object.
class NearestSolidSweep : public btCollisionWorld::ClosestConvexResultCallback {
public:
    NearestSolidSweep(const btVector3& from, const btVector3& to, const btCollisionObject* ignore)
        : ClosestConvexResultCallback(from, to), ignore_(ignore) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!object || object == ignore_ || !object->hasContactResponse()) return false;
        return ClosestConvexResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // The base class records the object, point, normal and fraction first; the check below
        // then ties the child index to that same hit.
        const btScalar fraction = ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
        // A compound shape (a body's colliders) names the child met as its "triangle".
        if (m_hitCollisionObject == result.m_hitCollisionObject) {
            const bool compound = result.m_hitCollisionObject->getCollisionShape()->isCompound();
            childIndex = compound && result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        }
        return fraction;
    }

    int childIndex = -1;

private:
    const btCollisionObject* ignore_;
};

}  // namespace

bool PhysicsWorld::SphereCast(Vec3 from, Vec3 to, float radius, const Rigidbody* ignore, RayHit* hit) const {
    const bool finite = std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(from.z) &&
                        std::isfinite(to.x) && std::isfinite(to.y) && std::isfinite(to.z);
    // The negated radius test also refuses NaN, and the sweep needs a real distance to have a
    // direction.
    if (!finite || !(radius > 0.0f) || !std::isfinite(radius) || glm::length(to - from) < 1e-6f) return false;
    btSphereShape ball(radius);
    const btVector3 a = ToBullet(from), b = ToBullet(to);
    NearestSolidSweep callback(a, b, ignore ? PhysicsAccess::Body(*ignore) : nullptr);
    callback.m_collisionFilterGroup = physics_groups::kRay;
    callback.m_collisionFilterMask = physics_groups::kStatic | physics_groups::kDynamic | physics_groups::kKinematic;
    bullet_->world.convexSweepTest(&ball, btTransform(btQuaternion::getIdentity(), a),
                                   btTransform(btQuaternion::getIdentity(), b), callback);
    if (!callback.hasHit()) return false;
    if (hit) {
        hit->fraction = callback.m_closestHitFraction;
        // How far the ball's centre travels, not the distance to the point touched. A ball of
        // radius 0.5 swept from z = 0 to z = 10 at a wall at z = 5 stops near fraction 0.45, so
        // the distance is about 4.5 while the point lies at z = 5.
        hit->distance = hit->fraction * glm::length(to - from);
        hit->point = FromBullet(callback.m_hitPointWorld);
        hit->normal = FromBullet(callback.m_hitNormalWorld.normalized());
        Collider* collider = PhysicsAccess::ColliderOf(callback.m_hitCollisionObject, callback.childIndex);
        hit->collider = Ref<Collider>(collider);
        hit->rigidbody = Ref<Rigidbody>(PhysicsAccess::BodyOf(callback.m_hitCollisionObject));
        hit->gameObject = Ref<GameObject>(collider ? collider->OwnerOrNull() : nullptr);
    }
    return true;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, Vec3* hitPoint, float* hitDistance) {
    if (!(maxDistance > 0.0f) || !(glm::length(direction) > 1e-6f)) return false;
    // Takes in components enabled or changed since the last step. Transforms moved by code since
    // then are still read only in SyncBeforeStep(), so objects already built are met at their old
    // place.
    if (!stepping_) Rebuild();
    const Vec3 dir = glm::normalize(direction);
    SolidRayHit hit;
    if (!PhysicsAccess::CastSolidRay(*this, origin, origin + dir * maxDistance, nullptr, &hit)) return false;
    if (hitPoint) *hitPoint = hit.point;
    // The ray is exactly maxDistance long because the direction was normalised, so direction (0,
    // 0, 2) with maxDistance 50 and a hit at fraction 0.2 gives 10.
    if (hitDistance) *hitDistance = hit.fraction * maxDistance;
    return true;
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(Vec3 center, float radius, bool includeTriggers,
                                                       const Rigidbody* ignore) {
    std::vector<Ref<Collider>> result;
    if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y) ||
        !std::isfinite(center.z))
        return result;
    if (!stepping_) Rebuild();
    btSphereShape sphere(radius);
    // The probe is never added to the world. It lives on the stack for this one test and so cannot
    // show up in contacts or other queries.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    OverlapCollector collector(&probe, includeTriggers, ignore ? PhysicsAccess::Body(*ignore) : nullptr);
    bullet_->world.contactTest(&probe, collector);
    std::vector<Collider*>& found = collector.found();
    // Bullet's order depends on the state of its broadphase tree; sorting by enable order gives
    // callers the same list for the same overlaps.
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->sequence() < b->sequence(); });
    for (Collider* collider : found) result.emplace_back(collider);
    return result;
}

}  // namespace engine
