#include "addons/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "addons/vehicle/ControlInputs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"

namespace vehicle {
namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kGravity = 9.81f;
constexpr float kStandstill = 1.0f;  // km/h below which the brake control reverses
constexpr float kDeadZone = 0.02f;
constexpr float kStickDeadZone = 0.08f;  // a resting stick reads a little off the centre
constexpr float kCreepGain = 3.0f;       // 1/s: how briskly the creep closes on its pace
constexpr float kReverseTaper = 0.25f;   // share of the reverse speed over which the force fades

float Approach(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

bool Finite(float v) { return std::isfinite(v); }

// The share of the pedal's travel past the creep band, 0..1.
float PastCreep(float pedal, float band) {
    if (band >= 1) return 0;
    return std::clamp((pedal - band) / (1 - band), 0.0f, 1.0f);
}

}  // namespace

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
        .field("fullLockSpeed", &CarController::fullLockSpeed)
        .field("steerSpeed", &CarController::steerSpeed)
        .field("steerReturnSpeed", &CarController::steerReturnSpeed)
        .field("creepSpeed", &CarController::creepSpeed)
        .field("creepThrottle", &CarController::creepThrottle)
        .field("holdSpeed", &CarController::holdSpeed)
        .field("reverseDelay", &CarController::reverseDelay)
        .field("antiRollStiffness", &CarController::antiRollStiffness)
        .field("rumbleMinImpulse", &CarController::rumbleMinImpulse)
        .field("rumbleFullImpulse", &CarController::rumbleFullImpulse)
        .field("frontWheelDrive", &CarController::frontWheelDrive)
        .field("driveInput", &CarController::driveInput)
        .field("steeringSensitivity", &CarController::steeringSensitivity)
        .readonly("speed", &CarController::CurrentSpeed);
}

CarController::CarController() = default;
CarController::~CarController() { DropModel(); }

void CarController::Awake() { body_ = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>()); }

void CarController::OnEnable() { ++activeSetVersion_; }

void CarController::OnDisable() {
    ++activeSetVersion_;
    DropModel();
    steerAngle_ = 0;
    steer_ = 0;
    held_ = false;
    brakeStopping_ = false;
    heldOnBrake_ = 0;
}

void CarController::DropModel() { model_.reset(); }

bool CarController::EnsureModel() {
    engine::Rigidbody* body = body_.Get();
    if (!body) {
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

    if (m.mounts.empty()) {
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
    tuning.maxSuspensionTravelCm = suspensionRestLength * 100.0f * 1.5f;
    tuning.frictionSlip = frictionSlip;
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
    if (!m.vehicle.Build(*body, tuning, hung)) return false;
    m.vehicle.SetAntiRoll(antiRollStiffness * std::max(body->mass, 1.0f));
    return true;
}

CarController::Driver CarController::ReadInput() const {
    if (overridden_) return override_;
    using engine::Input;
    auto key = [](const char* a, const char* b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; };
    auto axis = [](const char* name, float sign) {
        const float value = Input::GetAxis(name) * sign;
        return Finite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    };
    // Each pedal and each steering direction takes the strongest of its sources, so a key that
    // also works the on-screen control (or the "Horizontal" axis) is not counted twice.
    Driver d;
    d.throttle = std::max({ControlInputs::Get("Gas"), key("W", "Up"), axis("Vertical", 1), axis("Gamepad righttrigger", 1)});
    d.brake = std::max({ControlInputs::Get("Brake"), key("S", "Down"), axis("Vertical", -1), axis("Gamepad lefttrigger", 1)});
    // Steering keys make the steering digital. Without them "Horizontal" is the stick alone
    // (the bindings add the keys to it), which, when pushed, steers as it points; the stick also
    // works the on-screen buttons, whose ramped values it then overrides.
    const float keyRight = key("D", "Right"), keyLeft = key("A", "Left");
    const float stick = keyRight + keyLeft > 0 ? 0.0f : axis("Horizontal", 1) - axis("Horizontal", -1);
    if (std::abs(stick) > kStickDeadZone) {
        d.steer = stick;
        d.analogSteer = true;
    } else {
        const float right = std::max(ControlInputs::Get("Right"), keyRight);
        const float left = std::max(ControlInputs::Get("Left"), keyLeft);
        d.steer = std::clamp(right - left, -1.0f, 1.0f);
    }
    d.handbrake = Input::GetKey("Space");
    return d;
}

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

void CarController::ApplyDriver(const Driver& driver, float dt) {
    engine::RaycastVehicle& vehicle = model_->vehicle;
    const float substep = dt / static_cast<float>(engine::PhysicsWorld::Get().substeps());
    const float forward = ForwardSpeed();
    Steer(driver, std::abs(forward), dt);
    const Pedals pedals = Work(driver, forward, dt);
    held_ = pedals.hold;
    vehicle.SetHold(pedals.hold ? std::max(maxBrakeForce, 1.0f) : 0.0f);

    appliedThrottle_ = pedals.motor > 0 ? driver.throttle : 0.0f;
    const float steerRadians = glm::radians(steerAngle_);
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const bool driven = frontWheelDrive ? front : !front;
        vehicle.SetSteering(i, front ? steerRadians : 0.0f);
        vehicle.SetEngineForce(i, driven ? pedals.motor * 0.5f : 0.0f);
        // The raycast vehicle takes a brake as the largest wheel impulse of one internal step.
        float wheelBrake = pedals.brake * 0.25f;
        if (driver.handbrake && front) wheelBrake *= 0.6f;
        vehicle.SetBrake(i, driven && pedals.motor != 0 ? 0.0f : wheelBrake * substep);
    }
}

float CarController::SteerLock(float speedKmh) const {
    const float full = std::max(fullLockSpeed, 0.1f);
    if (!(speedKmh > full)) return maxSteerAngle;
    return highSpeedSteerAngle + (maxSteerAngle - highSpeedSteerAngle) * full / speedKmh;
}

void CarController::Steer(const Driver& driver, float speed, float dt) {
    // The player's sensitivity turns the wheels further for a part-way stick and faster.
    const float sensitivity = Finite(steeringSensitivity) && steeringSensitivity > 0 ? steeringSensitivity : 1.0f;
    const float target = std::clamp(driver.steer * sensitivity, -1.0f, 1.0f);
    if (driver.analogSteer) {
        steer_ = target;
    } else if (steer_ != 0 && (target * steer_ <= 0 || std::abs(target) < std::abs(steer_))) {
        // Letting go, or steering the other way: back to the centre first, at its own rate.
        steer_ = Approach(steer_, target * steer_ > 0 ? target : 0.0f, steerReturnSpeed * sensitivity * dt);
    } else {
        steer_ = Approach(steer_, target, steerSpeed * sensitivity * dt);
    }
    steerAngle_ = steer_ * SteerLock(speed);
}

CarController::Pedals CarController::Work(const Driver& driver, float forward, float dt) {
    const float throttle = driver.throttle > kDeadZone ? driver.throttle : 0.0f;
    const float brakeInput = driver.brake > kDeadZone ? driver.brake : 0.0f;
    const float speed = std::abs(forward);
    Pedals p;
    if (brakeInput == 0 || throttle > 0) {
        brakeStopping_ = false;
        heldOnBrake_ = 0;
    }
    if (driver.handbrake) {
        p.brake = maxBrakeForce * 1.5f;
        p.hold = speed < holdSpeed;
    } else if (throttle > 0) {
        // Rolling back with the gas held: brake first; then drive.
        if (forward < -kStandstill) p.brake = maxBrakeForce * throttle;
        else p.motor = DriveForce(throttle, forward);
    } else if (brakeInput > 0 && forward > kStandstill) {
        p.brake = maxBrakeForce * brakeInput;  // rolling forward: brake
        brakeStopping_ = true;
    } else if (brakeInput > 0 && brakeStopping_ && heldOnBrake_ < reverseDelay) {
        // The brake that stopped the car holds it a moment before it backs up.
        heldOnBrake_ += dt;
        p.brake = maxBrakeForce * brakeInput;
        p.hold = true;
    } else if (brakeInput > 0) {
        p.motor = -ReverseForce(brakeInput, -forward);  // standing or rolling back: reverse
    } else if (speed < holdSpeed) {
        p.brake = maxBrakeForce * 0.3f;  // no input at a standstill: stay parked
        p.hold = true;
    } else {
        p.brake = maxBrakeForce * 0.04f;  // coasting: rolling resistance and engine braking
    }
    return p;
}

float CarController::DriveForce(float pedal, float forward) const {
    const float share = std::clamp(1.0f - forward / std::max(topSpeed, 1.0f), 0.0f, 1.0f);
    const float pushed = maxMotorForce * PastCreep(pedal, creepThrottle) * std::sqrt(share);
    return std::max(pushed, CreepForce(forward, 1, maxMotorForce));
}

float CarController::ReverseForce(float pedal, float backward) const {
    const float room = std::clamp((reverseSpeed - backward) / std::max(reverseSpeed * kReverseTaper, 0.1f), 0.0f, 1.0f);
    const float pushed = maxReverseForce * PastCreep(pedal, creepThrottle) * room;
    return std::max(pushed, CreepForce(backward, -1, maxReverseForce));
}

// The force that brings the vehicle to creeping pace, `along` km/h in the way it goes (`way` 1
// forwards, -1 backwards), and keeps it there uphill: gravity's pull along the way included.
float CarController::CreepForce(float along, float way, float most) const {
    const engine::Rigidbody* body = body_.Get();
    if (!body) return 0;
    const float pace = std::min(creepSpeed, way < 0 ? reverseSpeed : creepSpeed) / 3.6f;
    const float downhill = glm::dot(engine::PhysicsWorld::Get().gravity(), transform().forward() * way);
    const float needed = std::max(body->mass, 1.0f) * (kCreepGain * (pace - along / 3.6f) - downhill);
    return std::clamp(needed, 0.0f, std::max(most, 0.0f));
}

float CarController::ForwardSpeed() const {
    const engine::Rigidbody* body = body_.Get();
    if (!body || !OwnerOrNull()) return 0;
    return glm::dot(body->velocity(), transform().forward()) * 3.6f;
}

float CarController::CurrentSpeed() const {
    const engine::Rigidbody* body = body_.Get();
    return body ? glm::length(body->velocity()) * 3.6f : 0.0f;
}

bool CarController::Grounded() const { return model_ && model_->vehicle.wheelsInContact() >= 2; }

void CarController::LateUpdate() { PlaceWheelVisuals(); }

engine::RumbleRequest CarController::RumbleFor(float impulse) const {
    if (!std::isfinite(impulse) || impulse < rumbleMinImpulse) return {};
    const float share =
        engine::Clamp01((impulse - rumbleMinImpulse) / std::max(rumbleFullImpulse - rumbleMinImpulse, 1.0f));
    return {0.25f + 0.75f * share, 0.15f + 0.35f * share};
}

void CarController::OnCollisionEnter(engine::Collision& collision) {
    // Only the vehicle the player drives shakes the player's hands.
    if (!driveInput) return;
    const engine::RumbleRequest rumble = RumbleFor(collision.impulse);
    if (rumble.strength > 0) engine::Rumble::Request(rumble.strength, rumble.seconds);
}

void CarController::PlaceWheelVisuals() {
    if (!model_ || !body_ || !model_->vehicle.RunsOn(*body_.Get())) return;
    const engine::RaycastVehicle& vehicle = model_->vehicle;
    for (int i = 0; i < vehicle.wheelCount() && static_cast<std::size_t>(i) < wheels.size(); ++i) {
        engine::GameObject* wheel = wheels[i].Get();
        if (!wheel) continue;
        Vec3 position;
        Quat rotation;
        if (!vehicle.WheelPose(i, position, rotation)) continue;
        wheel->transform().SetPosition(position);
        wheel->transform().SetRotation(rotation * model_->wheelTurns[static_cast<std::size_t>(i)]);
    }
}

}  // namespace vehicle
