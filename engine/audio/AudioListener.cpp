/*
 * Keeps a process-wide list of enabled listeners and works out how loud and how far to one side a
 * world sound is heard. OnEnable appends to the list and OnDisable or OnDestroy removes from it,
 * so Active finds the newest usable listener by reading from the end. MixAt is plain arithmetic on
 * a pose and a position.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

// Enabled listeners in the order they were enabled; handles, so a destroyed one is skipped.
std::vector<Ref<AudioListener>>& Enabled() {
    static std::vector<Ref<AudioListener>> listeners;
    return listeners;
}

// Also drops handles whose listener is gone, so stale entries do not pile up.
void Forget(const AudioListener& listener) {
    std::erase_if(Enabled(), [&](const Ref<AudioListener>& ref) { return ref.Id() == listener.Id() || !ref.Get(); });
}

}  // namespace

void AudioListener::SetPause(bool paused) {
    if (AudioSystem* system = AudioSystem::Current()) system->SetPaused(paused);
}

bool AudioListener::pause() {
    AudioSystem* system = AudioSystem::Current();
    return system && system->paused();
}

const AudioListener* AudioListener::Active() {
    const std::vector<Ref<AudioListener>>& listeners = Enabled();
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        const AudioListener* listener = it->Get();
        if (listener && listener->isActiveAndEnabled()) return listener;
    }
    return nullptr;
}

void AudioListener::OnEnable() {
    // Removed first, so a listener enabled again is listed once, in the newest place.
    Forget(*this);
    Enabled().emplace_back(this);
}

void AudioListener::OnDisable() { Forget(*this); }

void AudioListener::OnDestroy() { Forget(*this); }

SpatialMix MixAt(const ListenerPose& listener, const Vec3& source, float blend, float minDistance, float maxDistance) {
    blend = std::isfinite(blend) ? Clamp01(blend) : 0.0f;
    if (blend <= 0) return {};
    const Vec3 offset = source - listener.position;
    const float distance = glm::length(offset);
    const float nearEdge = std::isfinite(minDistance) ? std::max(minDistance, 0.0f) : 0.0f;
    // Kept above nearEdge, so the fade never divides by zero when the distances are equal or
    // swapped.
    const float farEdge = std::isfinite(maxDistance) ? std::max(maxDistance, nearEdge + 0.001f) : nearEdge + 0.001f;
    float placed = 1;
    if (!std::isfinite(distance) || distance >= farEdge) placed = 0;
    else if (distance > nearEdge) placed = 1 - (distance - nearEdge) / (farEdge - nearEdge);
    // The side comes from the direction in the listener's horizontal plane; a sound right at
    // the listener (or straight above) is centred.
    float side = 0;
    if (distance > 1e-4f && std::isfinite(distance)) side = std::clamp(glm::dot(offset / distance, listener.right), -1.0f, 1.0f);
    // With distances 4 and 60, a source 32 away has placed = 1 - 28/56 = 0.5; blend 0.5 gives
    // attenuation 0.5 + 0.25 = 0.75.
    return {1 - blend + blend * placed, blend * side};
}

}  // namespace engine
