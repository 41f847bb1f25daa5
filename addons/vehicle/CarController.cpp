/*
 * Runs a four-wheeled car in two phases. In each physics step FixedUpdate makes sure a vehicle is
 * built on the Rigidbody, gathers the driver's input and lets ApplyDriver turn it into steering,
 * engine force and brake per wheel. In LateUpdate the wheel visuals are moved to the simulated
 * wheel poses. Wheel order is shared by it all: indices 0 and 1 are the front pair, 2 and 3 the
 * rear. Speeds are compared in km/h, while forces are in newtons.
 */
#include "addons/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "addons/vehicle/ControlInputs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"

namespace vehicle {
namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kGravity = 9.81f;
constexpr float kStandstill = 1.0f;  // km/h below which the brake control reverses
// Pedal values up to this count as released, so a trigger that rests slightly off zero neither
// drives nor brakes. Steering has no such threshold here.
constexpr float kDeadZone = 0.02f;

// Moves value towards target by at most step and never past it: from 5 to 10 in steps of 3 it
// gives 8, then 10. The step must not be negative.
float Approach(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// EnsureModel fills both lists together with four entries in wheel order, so one index serves
// mounts, wheelTurns and the vehicle's wheels.
struct CarController::Model {
    engine::RaycastVehicle vehicle;
    std::vector<Vec3> mounts;        // spring mounts in the object's frame, metres (no scale)
    std::vector<Quat> wheelTurns;    // authored local rotations of the wheel visuals
};

const engine::RaycastVehicle* CarController::vehicle() const { return model_ ? &model_->vehicle : nullptr; }

void CarController::Describe(engine::TypeBuilder<CarController>& t) {
    t.field("wheels", &CarController::wheels)
        .field("wheelbase", &CarController::wheelbase)
        .field("trackWidth", &CarController::trackWidth)
        .field("wheelHeight", &CarController::wheelHeight)
        .field("wheelRadius", &CarController::wheelRadius)
        .field("suspensionRestLength", &CarController::suspensionRestLength)
        .field("suspensionStiffness", &CarController::suspensionStiffness)
        .field("suspensionCompression", &CarController::suspensionCompression)
        .field("suspensionRelaxation", &CarController::suspensionRelaxation)
        .field("frictionSlip", &CarController::frictionSlip)
        .field("rollInfluence", &CarController::rollInfluence)
        .field("maxMotorForce", &CarController::maxMotorForce)
        .field("maxBrakeForce", &CarController::maxBrakeForce)
        .field("maxReverseForce", &CarController::maxReverseForce)
        .field("topSpeed", &CarController::topSpeed)
        .field("reverseSpeed", &CarController::reverseSpeed)
        .field("maxSteerAngle", &CarController::maxSteerAngle)
        .field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)
        .field("steerSpeed", &CarController::steerSpeed)
        .field("frontWheelDrive", &CarController::frontWheelDrive)
        .field("driveInput", &CarController::driveInput)
        .readonly("speed", &CarController::CurrentSpeed);
}

CarController::CarController() = default;
// Defined here because the header only declares Model, and destroying a unique_ptr needs the
// complete type.
CarController::~CarController() { DropModel(); }

void CarController::Awake() { body_ = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>()); }

// Both switching on and switching off raise the counter, which tells CarCameraRig::Followed that
// its kept list is out of date.
void CarController::OnEnable() { ++activeSetVersion_; }

void CarController::OnDisable() {
    ++activeSetVersion_;
    DropModel();
    steerAngle_ = 0;
}

void CarController::DropModel() { model_.reset(); }

// Returns true only when a built vehicle is ready on a simulated body, which ApplyDriver relies
// on. It is called every physics step and returns early once the vehicle stands. A missing or
// inactive body drops the whole model, mounts included, while a body that is merely not simulated
// leaves the measured mounts in place.
bool CarController::EnsureModel() {
    engine::Rigidbody* body = body_.Get();
    if (!body) {
        // The body may have been absent at Awake or replaced since, so it is looked up again
        // whenever the reference is empty.
        body = GetComponent<engine::Rigidbody>();
        body_ = engine::Ref<engine::Rigidbody>(body);
    }
    if (!body || !body->isActiveAndEnabled()) {
        DropModel();
        return false;
    }
    engine::PhysicsWorld::Get().Flush();
    // The body was rebuilt or left the world: the vehicle is built again around it as it is now.
    if (model_ && model_->vehicle.built() && !model_->vehicle.RunsOn(*body)) model_->vehicle.Release();
    if (!body->simulated()) return false;
    if (model_ && model_->vehicle.built()) return true;
    if (!model_) model_ = std::make_unique<Model>();
    Model& m = *model_;

    // Measured once per model. After a Release the mounts are still here, so the rebuild does not
    // measure from wheel visuals that PlaceWheelVisuals has moved with the springs.
    if (m.mounts.empty()) {
        // With wheelbase 2.6, trackWidth 1.6 and wheelHeight 0.35 the front left mount falls at
        // (-0.8, 0.35, 1.3).
        const float halfBase = wheelbase * 0.5f, halfTrack = trackWidth * 0.5f;
        const Vec3 fallback[4] = {{-halfTrack, wheelHeight, halfBase}, {halfTrack, wheelHeight, halfBase},
                                  {-halfTrack, wheelHeight, -halfBase}, {halfTrack, wheelHeight, -halfBase}};
        for (int i = 0; i < 4; ++i) {
            Vec3 mount = fallback[i];
            Quat turn{1, 0, 0, 0};
            if (static_cast<std::size_t>(i) < wheels.size()) {
                if (engine::GameObject* wheel = wheels[i].Get()) {
                    // In metres of the body's frame: the physics knows no scale.
                    mount = glm::inverse(transform().rotation()) * (wheel->transform().position() - transform().position());
                    // The visual's rotation relative to the car; PlaceWheelVisuals multiplies it
                    // back in, so a wheel mesh modelled at an angle keeps that angle.
                    turn = glm::inverse(transform().rotation()) * wheel->transform().rotation();
                }
            }
            m.mounts.push_back(mount);
            m.wheelTurns.push_back(turn);
        }
    }

    engine::VehicleTuning tuning;
    tuning.suspensionStiffness = suspensionStiffness;
    tuning.suspensionCompression = suspensionCompression;
    tuning.suspensionDamping = suspensionRelaxation;
    // Travel is one and a half times the rest length, converted from metres to centimetres: 0.3 m
    // gives 45.
    tuning.maxSuspensionTravelCm = suspensionRestLength * 100.0f * 1.5f;
    tuning.frictionSlip = frictionSlip;
    // The limit is three times the car's weight, about 35,300 N for 1,200 kg. A mass below 1
    // counts as 1, so the limit cannot fall to zero.
    tuning.maxSuspensionForce = std::max(body->mass, 1.0f) * kGravity * 3.0f;
    std::vector<engine::VehicleWheel> hung;
    for (int i = 0; i < 4; ++i) {
        engine::VehicleWheel wheel;
        wheel.connection = m.mounts[static_cast<std::size_t>(i)];
        wheel.suspensionRestLength = suspensionRestLength;
        wheel.radius = wheelRadius;
        wheel.front = i < 2;
        wheel.rollInfluence = rollInfluence;
        hung.push_back(wheel);
    }
    // If this fails, the caller skips the step and the next physics step tries again with the same
    // mounts.
    return m.vehicle.Build(*body, tuning, hung);
}

CarController::Driver CarController::ReadInput() const {
    // An override replaces all sources together; nothing from the keys or axes is mixed in.
    if (overridden_) return override_;
    using engine::Input;
    auto key = [](const char* a, const char* b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; };
    auto axis = [](const char* name, float sign) {
        // The sign picks one half of an axis: "Vertical" at -0.6 gives brake 0.6 with sign -1, and
        // with sign 1 it clamps to throttle 0.
        const float value = Input::GetAxis(name) * sign;
        return Finite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    };
    // Each pedal and each steering direction takes the strongest of its sources, so a key that
    // also works the on-screen control (or the "Horizontal" axis) is not counted twice.
    Driver d;
    d.throttle = std::max({ControlInputs::Get("Gas"), key("W", "Up"), axis("Vertical", 1), axis("Gamepad righttrigger", 1)});
    d.brake = std::max({ControlInputs::Get("Brake"), key("S", "Down"), axis("Vertical", -1), axis("Gamepad lefttrigger", 1)});
    const float right = std::max({ControlInputs::Get("Right"), key("D", "Right"), axis("Horizontal", 1)});
    const float left = std::max({ControlInputs::Get("Left"), key("A", "Left"), axis("Horizontal", -1)});
    // Left and right held equally cancel to straight ahead.
    d.steer = std::clamp(right - left, -1.0f, 1.0f);
    d.handbrake = Input::GetKey("Space");
    return d;
}

// The values stay in force until ClearInputOverride is called. They count only while driveInput is
// on, since FixedUpdate does not call ReadInput otherwise. Non-finite values become 0, because
// clamp would let NaN through to the physics.
void CarController::SetInputOverride(float throttle, float brake, float steer) {
    overridden_ = true;
    override_.throttle = Finite(throttle) ? std::clamp(throttle, 0.0f, 1.0f) : 0.0f;
    override_.brake = Finite(brake) ? std::clamp(brake, 0.0f, 1.0f) : 0.0f;
    override_.steer = Finite(steer) ? std::clamp(steer, -1.0f, 1.0f) : 0.0f;
    override_.handbrake = false;
}

void CarController::ClearInputOverride() { overridden_ = false; }

void CarController::FixedUpdate() {
    if (!EnsureModel()) return;
    Driver driver;
    if (driveInput) driver = ReadInput();
    else driver.handbrake = true;  // the flag is off: hold still
    ApplyDriver(driver, engine::Time::fixedDeltaTime());
}

// Needs a built model_, so it may run only after EnsureModel returned true. It writes steering,
// engine force and brake to all four wheels every step, so no value from an earlier step lingers.
void CarController::ApplyDriver(const Driver& driver, float dt) {
    engine::RaycastVehicle& vehicle = model_->vehicle;
    const float substep = dt / static_cast<float>(engine::PhysicsWorld::Get().substeps());
    const float forward = ForwardSpeed();
    const float speed = std::abs(forward);

    // Steering: full lock at a standstill, narrowing with speed, turned at a steady rate.
    const float speedShare = std::clamp(speed / std::max(topSpeed * 0.6f, 1.0f), 0.0f, 1.0f);
    // The narrowing is complete at 60 percent of topSpeed. With the defaults that is 90 km/h; at
    // 45 km/h the share is 0.5 and the lock is 20.5 degrees.
    const float lock = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * speedShare;
    // The rate depends on maxSteerAngle, not on the narrowed lock: 2.5 times 33 is 82.5 degrees a
    // second, or 1.65 degrees in a step of 0.02 s.
    steerAngle_ = Approach(steerAngle_, driver.steer * lock, steerSpeed * maxSteerAngle * dt);

    float motor = 0;   // newtons at the driven wheels, summed (negative: backwards)
    float brake = 0;   // newtons over the four wheels, summed
    const float throttle = driver.throttle > kDeadZone ? driver.throttle : 0.0f;
    const float brakeInput = driver.brake > kDeadZone ? driver.brake : 0.0f;
    // The order decides when pedals are combined. The handbrake beats everything, and the brake
    // beats the gas while the car rolls forward faster than kStandstill. Below that, gas and brake
    // together no longer match the reversing case, so the gas wins.
    if (driver.handbrake) {
        brake = maxBrakeForce * 1.5f;
    } else if (brakeInput > 0 && forward > kStandstill) {
        brake = maxBrakeForce * brakeInput;  // rolling forward: brake
    } else if (brakeInput > 0 && throttle == 0) {
        // Standing or rolling back: the brake control reverses, up to the reverse speed.
        if (-forward < reverseSpeed) motor = -maxReverseForce * brakeInput;
    } else if (throttle > 0 && forward < -kStandstill) {
        brake = maxBrakeForce * throttle;  // rolling back with the gas held: brake first
    } else if (throttle > 0) {
        // The force fades as the car nears topSpeed and is zero from there on. At 75 of 150 km/h
        // the share is 0.5, its root about 0.71, and full throttle gives about 2,970 N instead of
        // 4,200.
        const float share = std::clamp(1.0f - forward / std::max(topSpeed, 1.0f), 0.0f, 1.0f);
        motor = maxMotorForce * throttle * std::sqrt(share);
    } else if (speed < kStandstill) {
        brake = maxBrakeForce * 0.3f;  // no input at a standstill: stay parked
    } else {
        brake = maxBrakeForce * 0.04f;  // coasting: rolling resistance and engine braking
    }

    // Reversing makes motor negative, so it reports 0 here, as braking does; EngineSound reads
    // this through AppliedThrottle.
    appliedThrottle_ = motor > 0 ? throttle : 0.0f;
    const float steerRadians = glm::radians(steerAngle_);
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const bool driven = frontWheelDrive ? front : !front;
        vehicle.SetSteering(i, front ? steerRadians : 0.0f);
        // The summed motor force is split over the two driven wheels, so 4,200 N becomes 2,100 N
        // each.
        vehicle.SetEngineForce(i, driven ? motor * 0.5f : 0.0f);
        // The raycast vehicle takes a brake as the largest wheel impulse of one internal step.
        float wheelBrake = brake * 0.25f;
        // Under the handbrake the front wheels hold less than the rear: with the default force,
        // 2,025 N against 3,375 N each.
        if (driver.handbrake && front) wheelBrake *= 0.6f;
        // Force times the length of a substep gives the impulse: 2,250 N over 0.01 s is 22.5
        // newton seconds. Using the whole step would brake harder the more substeps there are.
        vehicle.SetBrake(i, driven && motor != 0 ? 0.0f : wheelBrake * substep);
    }
}

float CarController::ForwardSpeed() const {
    const engine::Rigidbody* body = body_.Get();
    if (!body || !OwnerOrNull()) return 0;
    // Only the part of the velocity along the car's nose counts, so a pure sideways slide reads 0.
    // The factor turns metres per second into km/h: 10 becomes 36.
    return glm::dot(body->velocity(), transform().forward()) * 3.6f;
}

float CarController::CurrentSpeed() const {
    const engine::Rigidbody* body = body_.Get();
    // Uses the full length of the velocity, so sliding and vertical motion count here but not in
    // ForwardSpeed.
    return body ? glm::length(body->velocity()) * 3.6f : 0.0f;
}

bool CarController::Grounded() const { return model_ && model_->vehicle.wheelsInContact() >= 2; }

void CarController::LateUpdate() { PlaceWheelVisuals(); }

void CarController::PlaceWheelVisuals() {
    // The model can outlast a rebuilt body until the next physics step, so poses are read only
    // while the vehicle still runs on the current one.
    if (!model_ || !body_ || !model_->vehicle.RunsOn(*body_.Get())) return;
    const engine::RaycastVehicle& vehicle = model_->vehicle;
    for (int i = 0; i < vehicle.wheelCount() && static_cast<std::size_t>(i) < wheels.size(); ++i) {
        engine::GameObject* wheel = wheels[i].Get();
        if (!wheel) continue;
        Vec3 position;
        Quat rotation;
        if (!vehicle.WheelPose(i, position, rotation)) continue;
        wheel->transform().SetPosition(position);
        // The authored turn applies first, in the wheel's own frame, then the simulated steering
        // and spin; swapping the factors would tilt the spin axis of a turned mesh.
        wheel->transform().SetRotation(rotation * model_->wheelTurns[static_cast<std::size_t>(i)]);
    }
}

}  // namespace vehicle
