/*
 * Turns the wheel contacts and speed of the car on the same object into the volume and pitch of
 * two looping sources. Each frame Update measures side slip, braking and the share of wheels on
 * rough ground, maps them to 0..1 targets, eases the stored levels towards those, and hands the
 * results to Drive. The last frame's speed is kept as well, since braking is found from the
 * difference.
 */
#include "addons/vehicle/TyreSound.h"

#include <algorithm>
#include <cmath>

#include "addons/vehicle/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastVehicle.h"

namespace vehicle {
namespace {

// Below walking pace the tyres make no sound whatever the slip.
constexpr float kQuietBelowKmh = 6.0f;
// The rumble is full from this speed.
constexpr float kRumbleFullKmh = 25.0f;

float Ramp(float value, float from, float full) {
    // A NaN or infinity would otherwise stay in the smoothed levels for good. The floor on the
    // divisor turns equal or reversed limits into a near step instead of a division by zero.
    if (!std::isfinite(value)) return 0;
    return engine::Clamp01((value - from) / std::max(full - from, 1e-3f));
}

}  // namespace

void TyreSound::Describe(engine::TypeBuilder<TyreSound>& t) {
    t.field("squeal", &TyreSound::squeal)
        .field("rumble", &TyreSound::rumble)
        .field("roughGround", &TyreSound::roughGround)
        .field("squealVolume", &TyreSound::squealVolume)
        .field("rumbleVolume", &TyreSound::rumbleVolume)
        .field("slideFrom", &TyreSound::slideFrom)
        .field("slideFull", &TyreSound::slideFull)
        .field("brakeFrom", &TyreSound::brakeFrom)
        .field("brakeFull", &TyreSound::brakeFull)
        .field("fadePerSecond", &TyreSound::fadePerSecond)
        .readonly("slide", &TyreSound::slide)
        .readonly("rough", &TyreSound::rough);
}

float TyreSound::SquealFor(float sideSlip, float deceleration, float speedKmh) const {
    if (!std::isfinite(speedKmh) || std::abs(speedKmh) < kQuietBelowKmh) return 0;
    // The stronger cause wins rather than the sum: a slip of 0.35 gives 0.5 with the default
    // limits, whatever lighter braking adds.
    return std::max(Ramp(sideSlip, slideFrom, slideFull), Ramp(deceleration, brakeFrom, brakeFull));
}

bool TyreSound::IsRough(const engine::Collider* ground) const {
    const engine::GameObject* owner = ground ? ground->OwnerOrNull() : nullptr;
    if (!owner) return false;
    for (int i = 0; i < roughGround.Length(); ++i) {
        if (roughGround[i] == owner->name()) return true;
    }
    return false;
}

void TyreSound::Drive(engine::AudioSource* source, float volume, float pitch) {
    if (!source) return;
    source->volume = volume;
    source->pitch = pitch;
    // The eased volume only creeps towards zero, so a small threshold is what lets the source
    // stop.
    if (volume > 0.01f && !source->isPlaying()) {
        source->loop = true;
        source->Play();
    } else if (volume <= 0.01f && source->isPlaying()) {
        source->Stop();
    }
}

void TyreSound::Update() {
    const CarController* car = GetComponent<CarController>();
    const engine::RaycastVehicle* wheels = car ? car->vehicle() : nullptr;
    const float dt = engine::Time::deltaTime();
    if (!wheels || dt <= 0) return;
    const float speed = car->CurrentSpeed();
    // Speed is in km/h, hence the 3.6: losing 0.5 km/h in 0.02 s is about 6.9 m/s^2. The first
    // frame has nothing to compare with and counts as no braking.
    const float deceleration = hasLastSpeed_ ? (lastSpeed_ - speed) / 3.6f / dt : 0.0f;
    lastSpeed_ = speed;
    hasLastSpeed_ = true;

    float grip = 0;
    int touching = 0, onRough = 0;
    for (int i = 0; i < wheels->wheelCount(); ++i) {
        const engine::WheelContact wheel = wheels->wheel(i);
        if (!wheel.inContact) continue;
        ++touching;
        grip += wheel.skid;
        if (IsRough(wheel.collider.Get())) ++onRough;
    }
    const float sideSlip = touching ? 1.0f - grip / static_cast<float>(touching) : 0.0f;
    // With no wheel touching there is no grip to average, so a car in the air is silent.
    const float squealTarget = touching ? SquealFor(sideSlip, deceleration, speed) : 0.0f;
    // Divides by all wheels, not just the touching ones: two of four on rough ground give at most
    // 0.5.
    const float roughTarget = wheels->wheelCount() > 0
                                  ? static_cast<float>(onRough) / static_cast<float>(wheels->wheelCount()) *
                                        Ramp(speed, kQuietBelowKmh * 0.5f, kRumbleFullKmh)
                                  : 0.0f;
    // Clamped so that a long frame lands on the target instead of overshooting it.
    const float step = engine::Clamp01(fadePerSecond * dt);
    slide_ += (squealTarget - slide_) * step;
    rough_ += (roughTarget - rough_) * step;
    Drive(squeal.Get(), slide_ * squealVolume, 0.9f + 0.25f * slide_);
    Drive(rumble.Get(), rough_ * rumbleVolume, 0.8f + 0.4f * Ramp(speed, 0, 2 * kRumbleFullKmh));
}

}  // namespace vehicle
