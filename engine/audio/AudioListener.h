#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// The ear of the scene (usually on the main camera), and the switch of the global audio
// pause: while it holds, every source keeps its place and stays isPlaying. World sounds
// (sources with a spatial blend) are panned and attenuated from the listener enabled last.
class AudioListener : public Component {
public:
    static void Describe(TypeBuilder<AudioListener>&) {}

    // Holds or releases every source; without an audio system there is nothing to hold.
    static void SetPause(bool paused);
    // True while the global audio pause holds.
    static bool pause();

    // The listener that world sounds are heard from: the active one enabled last, or nullptr.
    static const AudioListener* Active();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Where a listener hears from: its position and its right-hand direction.
struct ListenerPose {
    Vec3 position{0, 0, 0};
    Vec3 right{1, 0, 0};
};

// How loud and where a world sound is heard: `attenuation` 0..1 of its volume, `pan` from -1
// (left) through 0 (centre) to 1 (right).
struct SpatialMix {
    float attenuation = 1;
    float pan = 0;
};

// Mixes a sound at `source` for a listener: full volume within `minDistance`, falling linearly
// to silence at `maxDistance`, panned by its side of the listener; `blend` 0 leaves the sound
// unplaced (1, 0), 1 places it fully, between mixes the two.
SpatialMix MixAt(const ListenerPose& listener, const Vec3& source, float blend, float minDistance, float maxDistance);

}  // namespace engine
