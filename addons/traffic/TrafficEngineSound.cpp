/*
 * Starts and stops a vehicle's looping sound by its distance to the active listener, and while it
 * is in earshot keeps the pitch in step with the driver's speed.
 */
#include "addons/traffic/TrafficEngineSound.h"

#include <algorithm>
#include <cmath>

#include "addons/traffic/TrafficDriver.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace traffic {

void TrafficEngineSound::Describe(engine::TypeBuilder<TrafficEngineSound>& t) {
    t.field("basePitch", &TrafficEngineSound::basePitch).field("revPitch", &TrafficEngineSound::revPitch);
}

// With the default fields, 4 m/s against a cruise of 8 gives share 0.5 and pitch 0.9 * 1.25 =
// 1.125. Speeds beyond cruise stay at 1.35.
float TrafficEngineSound::PitchAt(float speed, float cruiseSpeed) const {
    if (!std::isfinite(speed) || !std::isfinite(cruiseSpeed)) return basePitch;
    // The 0.1 floor keeps a zero or negative cruise speed from becoming the divisor.
    const float share = engine::Clamp01(std::abs(speed) / std::max(cruiseSpeed, 0.1f));
    return basePitch * (1.0f + revPitch * share);
}

void TrafficEngineSound::Update() {
    engine::AudioSource* audio = GetComponent<engine::AudioSource>();
    if (!audio || !audio->clip) return;
    const engine::AudioListener* listener = engine::AudioListener::Active();
    const bool inEarshot =
        listener && glm::length(listener->transform().position() - transform().position()) < audio->maxDistance;
    if (!inEarshot) {
        if (audio->isPlaying()) audio->Stop();
        return;
    }
    // Set before Play, so a vehicle coming into earshot starts at its present pitch.
    if (const TrafficDriver* driver = GetComponent<TrafficDriver>()) {
        audio->pitch = PitchAt(driver->currentSpeed(), driver->speed);
    }
    if (!audio->isPlaying()) {
        audio->loop = true;
        audio->Play();
    }
}

}  // namespace traffic
