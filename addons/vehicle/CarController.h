#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Array.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class RaycastVehicle;
class Rigidbody;
}

namespace vehicle {

// Drives a four-wheeled vehicle on a raycast-vehicle model: the Rigidbody on the same object is
// the chassis, four wheels hang on springs at the given points and are pushed by the engine,
// held by the brakes and turned by the steering. Input comes from the on-screen controls
// ("Gas", "Brake", "Right", "Left", see ControlInputs), the keyboard (W / Up, S / Down,
// A / Left, D / Right, Space brakes hard), the axes "Horizontal" and "Vertical" (left stick) and
// the gamepad triggers (right: gas, left: brake).
// The brake control brakes while the car rolls forward and reverses once it stands still.
// With the drive-input flag off the vehicle ignores all input and holds still on its brakes.
// The lifter truck is the same controller with heavier, slower settings.
class CarController : public engine::Component {
public:
    // Wheel visuals, front left, front right, rear left, rear right; each one's position in
    // the vehicle's space is where its spring hangs. Missing entries fall back to the box
    // of `wheelbase` by `trackWidth` at `wheelHeight`.
    engine::Array<engine::Ref<engine::GameObject>> wheels;
    float wheelbase = 2.6f;        // metres between the axles
    float trackWidth = 1.6f;       // metres between the left and right wheels
    float wheelHeight = 0.35f;     // spring mounts above the object's origin
    float wheelRadius = 0.34f;
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 40.0f;     // per unit of mass
    float suspensionCompression = 4.0f;    // damping while compressing
    float suspensionRelaxation = 5.0f;     // damping while extending
    float frictionSlip = 2.2f;             // tyre grip
    float rollInfluence = 0.05f;           // how much side forces roll the body (0 none)
    float maxMotorForce = 4200.0f;         // newtons at the driven wheels, summed
    float maxBrakeForce = 9000.0f;         // summed over the four wheels (0.75 g for 1,200 kg)
    float maxReverseForce = 2400.0f;
    float topSpeed = 150.0f;               // km/h
    float reverseSpeed = 25.0f;            // km/h
    float maxSteerAngle = 33.0f;           // degrees at a standstill
    float highSpeedSteerAngle = 8.0f;      // degrees at top speed
    float steerSpeed = 2.5f;               // full lock changes per second
    bool frontWheelDrive = false;          // rear-wheel drive when false
    bool driveInput = false;               // drive-input flag

    static void Describe(engine::TypeBuilder<CarController>& t);
    CarController();
    ~CarController() override;

    // Switches the drive-input flag; off, the vehicle ignores input and holds still.
    void SetDriveInput(bool on) { driveInput = on; }
    // Returns the speed along the ground in km/h (never negative).
    float CurrentSpeed() const;
    // Returns the speed along the vehicle's forward axis in km/h (negative when reversing).
    float ForwardSpeed() const;
    // Returns the steering angle of the front wheels in degrees (positive to the right).
    float SteerAngle() const { return steerAngle_; }
    // Returns the throttle (0..1) the last physics step drove with; 0 while braking or held.
    float AppliedThrottle() const { return appliedThrottle_; }
    // The raycast vehicle under the car, to read its wheels; nullptr until it is built.
    const engine::RaycastVehicle* vehicle() const;
    // True when the vehicle's wheels in contact with the ground are at least two.
    bool Grounded() const;

    // Overrides the read input for tests and the demo driver: throttle 0..1, brake 0..1,
    // steering -1..1. Cleared by ClearInputOverride.
    void SetInputOverride(float throttle, float brake, float steer);
    void ClearInputOverride();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Changes whenever any controller is switched on or off, so a kept list of the active
    // controllers knows when to look again instead of searching the scene every frame.
    static std::uint64_t ActiveSetVersion() { return activeSetVersion_; }

private:
    static inline std::uint64_t activeSetVersion_ = 0;
    struct Model;
    struct Driver {
        float throttle = 0, brake = 0, steer = 0;
        bool handbrake = false;
    };
    Driver ReadInput() const;
    bool EnsureModel();
    void DropModel();
    void ApplyDriver(const Driver& driver, float dt);
    void PlaceWheelVisuals();

    std::unique_ptr<Model> model_;
    engine::Ref<engine::Rigidbody> body_;
    float steerAngle_ = 0;
    float appliedThrottle_ = 0;
    bool overridden_ = false;
    Driver override_;
};

}  // namespace vehicle
