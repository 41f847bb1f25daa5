#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Collider;
class PhysicsWorld;

// A body moved by the physics world. Its shape is made of the solid colliders on its object and
// on the children below it (down to any child with a body of its own). A dynamic body writes its
// pose to the transform after every step; a transform moved by code teleports it. A kinematic
// body follows its transform (an animation or code moves it) and pushes dynamic bodies away.
class Rigidbody : public Component {
public:
    float mass = 1.0f;             // kilograms
    float drag = 0.0f;             // linear damping, 1/s
    float angularDrag = 0.05f;     // angular damping, 1/s
    bool useGravity = true;
    Vec3 centerOfMass{0, 0, 0};    // in the object's own space

    static void Describe(TypeBuilder<Rigidbody>& t);
    Rigidbody();
    ~Rigidbody() override;

    bool isKinematic() const { return isKinematic_; }
    // Switches between kinematic and dynamic; a body made kinematic stops at once.
    void SetKinematic(bool kinematic);
    // World velocity of the centre of mass, m/s.
    Vec3 velocity() const;
    void SetVelocity(Vec3 velocity);
    // World angular velocity, radians per second.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    // Pushes the body with a world force (newtons) for the next step.
    void AddForce(Vec3 force);
    // Returns the world velocity of a world point of the body.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

    // True while a physics world simulates the body (it is enabled and has been built).
    bool simulated() const;

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;
    struct Simulated;
    std::unique_ptr<Simulated> sim_;
    bool isKinematic_ = false;
    Vec3 velocity_{0, 0, 0};         // kept while the body is out of the world
    Vec3 angularVelocity_{0, 0, 0};
    bool registered_ = false;
};

}  // namespace engine
