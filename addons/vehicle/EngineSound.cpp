#include "addons/vehicle/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "addons/vehicle/CarController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace vehicle {
namespace {

// Share of the revs the throttle alone adds (a blip of the pedal at a standstill).
constexpr float kThrottleRevs = 0.2f;
// Seconds for the engine to start or stop being heard when the drive-input flag changes.
constexpr float kStartSeconds = 0.4f;

}  // namespace

void EngineSound::Describe(engine::TypeBuilder<EngineSound>& t) {
    t.field("basePitch", &EngineSound::basePitch)
        .field("revPitch", &EngineSound::revPitch)
        .field("idleVolume", &EngineSound::idleVolume)
        .field("fullVolume", &EngineSound::fullVolume)
        .field("revResponse", &EngineSound::revResponse)
        .readonly("revs", &EngineSound::revs);
}

float EngineSound::TargetRevs(float forwardKmh, float topSpeedKmh, float throttle) {
    if (!std::isfinite(forwardKmh) || !std::isfinite(throttle)) return 0;
    const float share = engine::Clamp01(std::abs(forwardKmh) / std::max(topSpeedKmh, 1.0f));
    // The square root lifts the low range, where a parking car spends its time: the revs climb
    // quickly off idle and flatten towards top speed.
    return engine::Clamp01((1.0f - kThrottleRevs) * std::sqrt(share) + kThrottleRevs * engine::Clamp01(throttle));
}

void EngineSound::Update() {
    const CarController* car = GetComponent<CarController>();
    engine::AudioSource* audio = GetComponent<engine::AudioSource>();
    if (!car || !audio) return;
    const float dt = engine::Time::deltaTime();
    const float target = car->driveInput ? TargetRevs(car->ForwardSpeed(), car->topSpeed, car->AppliedThrottle()) : 0.0f;
    revs_ += (target - revs_) * std::min(1.0f, std::max(revResponse, 0.0f) * dt);
    const float step = dt / kStartSeconds;
    loudness_ = car->driveInput ? std::min(1.0f, loudness_ + step) : std::max(0.0f, loudness_ - step);

    audio->pitch = basePitch * (1.0f + revPitch * revs_);
    const float drive = std::max(revs_, car->AppliedThrottle());
    audio->volume = loudness_ * (idleVolume + (fullVolume - idleVolume) * drive);
    if (loudness_ > 0 && !audio->isPlaying()) {
        audio->loop = true;
        audio->Play();
    }
}

}  // namespace vehicle
