/*
 * Turns a collision into at most one one-shot sound. The struck object's tag is checked first, and
 * a match ends the handler; otherwise the impulse is mapped to a volume, where 0 means nothing
 * plays.
 */
#include "addons/vehicle/ImpactSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

namespace vehicle {

void ImpactSound::Describe(engine::TypeBuilder<ImpactSound>& t) {
    t.field("clip", &ImpactSound::clip)
        .field("crashClip", &ImpactSound::crashClip)
        .field("crashTags", &ImpactSound::crashTags)
        .field("minImpulse", &ImpactSound::minImpulse)
        .field("fullImpulse", &ImpactSound::fullImpulse)
        .field("minVolume", &ImpactSound::minVolume);
}

float ImpactSound::VolumeFor(float impulse) const {
    // NaN and infinite impulses count as silent.
    if (!std::isfinite(impulse) || impulse < minImpulse) return 0;
    // With the default fields an impulse of 8250 lies 6750 into a span of 13500, a share of 0.5,
    // so the volume is 0.25 + 0.75 * 0.5 = 0.625.
    const float span = std::max(fullImpulse - minImpulse, 1.0f);
    const float share = engine::Clamp01((impulse - minImpulse) / span);
    return minVolume + (1.0f - minVolume) * share;
}

void ImpactSound::OnCollisionEnter(engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject.Get();
    if (crashClip && other) {
        for (int i = 0; i < crashTags.Length(); ++i) {
            if (crashTags[i] != other->tag()) continue;
            engine::AudioSystem::Get().PlayOneShot(crashClip, 1.0f);
            return;
        }
    }
    const float volume = VolumeFor(collision.impulse);
    if (volume > 0 && clip) engine::AudioSystem::Get().PlayOneShot(clip, volume);
}

}  // namespace vehicle
