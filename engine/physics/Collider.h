#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class CollisionShape;
class GameObject;
class PhysicsWorld;
class Rigidbody;

// The base of every collider. A solid collider under an enabled rigid body (on its object or a
// parent) becomes part of that body; without one it is static scenery. A trigger collider never
// blocks anything: it reports overlaps through OnTriggerEnter / Stay / Exit, as long as one of
// the two sides has a rigid body (kinematic counts). Sizes and the centre are in the object's
// own units and are taken, with its scale, when the collider is built (when it is enabled);
// moving or turning the object, or an object above it, takes the collider along.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};  // offset in the object's own space

    static void Describe(TypeBuilder<Collider>& t);
    Collider();
    ~Collider() override;

    // Returns the rigid body this collider belongs to, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const;
    // Returns the tag of the object this collider sits on (contact rules test it).
    const std::string& tag() const;
    // Returns the collider's place in the order colliders were first enabled (0: never), which
    // orders contact callbacks.
    std::uint64_t sequence() const { return sequence_; }

    void OnEnable() override;
    void OnDisable() override;

    // Builds the collision shape in world units for the given scale (for the physics world);
    // null when the collider cannot make one.
    virtual std::unique_ptr<CollisionShape> BuildShape(const Vec3& scale) const = 0;

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;
    struct Standalone;
    std::unique_ptr<Standalone> standalone_;  // own collision object (static solid or trigger)
    Rigidbody* body_ = nullptr;                // set while part of a rigid body's shape
    int childIndex_ = -1;                      // position in that body's compound shape
    bool registered_ = false;
    std::uint64_t sequence_ = 0;
    std::uint64_t listOrder_ = 0;  // when it last joined the world's list of colliders
};

}  // namespace engine
