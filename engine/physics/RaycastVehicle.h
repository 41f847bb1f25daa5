#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

// One wheel as it hangs on the chassis, in the chassis object's own space (x right, y up,
// z forward), in metres.
struct VehicleWheel {
    Vec3 connection{0, 0, 0};   // where its spring is mounted
    Vec3 direction{0, -1, 0};   // the way the spring extends
    Vec3 axle{-1, 0, 0};        // the axis it spins round
    float suspensionRestLength = 0.3f;
    float radius = 0.34f;
    bool front = false;          // a front (steered) wheel
    float rollInfluence = 0.1f;  // how much its side force rolls the chassis (0 none, 1 all)
};

// The springs and tyres shared by every wheel of a vehicle.
struct VehicleTuning {
    float suspensionStiffness = 5.88f;    // per unit of chassis mass
    float suspensionCompression = 0.83f;  // damping while compressing
    float suspensionDamping = 0.88f;      // damping while extending
    float maxSuspensionTravelCm = 500.0f; // centimetres the spring may move from its rest
    float frictionSlip = 10.5f;           // tyre grip
    float maxSuspensionForce = 6000.0f;   // newtons one spring may push with
};

// What a wheel met at the last internal step, and where it stands.
struct WheelContact {
    bool inContact = false;
    Vec3 point{0, 0, 0};         // world point under the wheel
    Vec3 normal{0, 1, 0};        // world normal of the surface there
    Ref<Collider> collider;      // the solid collider under it, empty when none
    float suspensionLength = 0;  // metres from the mount to the hub
    float steering = 0;          // radians, positive towards +x (to the right)
    float rotation = 0;          // radians it has spun in all
    float skid = 1;              // 1 while it grips, less while it slides sideways
};

// A raycast vehicle: a dynamic rigid body (the chassis) held up by a spring at each wheel, each
// wheel a ray cast down from its mount against the world's solid colliders (never the chassis
// itself). The physics world steps it before each internal step, in the order vehicles were
// built. Wheels are pushed by their engine force, held by their brake and turned by their
// steering, each set per wheel and kept until changed. The vehicle leaves the world with its
// chassis (disabled, or rebuilt out of the world): RunsOn then turns false and it must be built
// again. Wheel indices out of range are ignored by the setters and read as an empty wheel.
class RaycastVehicle {
public:
    RaycastVehicle();
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    // Builds the vehicle on the chassis, in the running world; false (and nothing built) when
    // the chassis is not simulated. A vehicle already built is released first.
    bool Build(Rigidbody& chassis, const VehicleTuning& tuning, const std::vector<VehicleWheel>& wheels);
    // Takes the vehicle out of its world and forgets it.
    void Release();
    // True once built, until released.
    bool built() const { return sim_ != nullptr; }
    // True while the running world steps this vehicle on the chassis as it is now simulated.
    bool RunsOn(const Rigidbody& chassis) const;

    int wheelCount() const;
    // Steering of a wheel in radians (positive turns it towards +x, to the right).
    void SetSteering(int wheel, float radians);
    // Engine force at a wheel in newtons (negative drives backwards).
    void SetEngineForce(int wheel, float newtons);
    // The largest impulse a wheel's brake gives in one internal step, newton-seconds.
    void SetBrake(int wheel, float impulse);
    // Anti-roll bars, newtons per metre: wheels 0 and 1 make one axle, 2 and 3 the next. When
    // one wheel of an axle is compressed more than the other, the bar pushes that side up and
    // the other down with this stiffness times the difference, so the body leans less in turns.
    // 0 (the default) fits none.
    void SetAntiRoll(float newtonsPerMetre);
    // Holds the chassis where it stands on its wheels: before each internal step it takes an
    // impulse, at most `maxForce` newtons' worth, that cancels its velocity along the ground and
    // the pull gravity is about to give it there, and its spin about the ground's normal; so a
    // parked vehicle stays put on a slope instead of creeping down it a little every step. Needs
    // three wheels on the ground. 0 (the default) lets it go.
    void SetHold(float maxForce);
    bool holding() const;

    WheelContact wheel(int index) const;
    // How many wheels touched the ground at the last internal step.
    int wheelsInContact() const;
    // World pose of a wheel's hub for its visual: the mount moved along its spring, turned by its
    // steering round the chassis's up axis (y) and spun round its x axis. False (and nothing
    // written) for a wheel out of range.
    bool WheelPose(int index, Vec3& position, Quat& rotation) const;
    // Speed along the chassis's forward axis at the last internal step, km/h.
    float currentSpeedKmHour() const;

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;
    struct Simulated;
    bool Valid(int wheel) const;
    void Step(float internalStep);
    void ApplyAntiRoll(float internalStep);
    void ApplyHold(float internalStep);

    std::unique_ptr<Simulated> sim_;
};

}  // namespace engine
