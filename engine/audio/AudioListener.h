#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// The ear of the scene (usually on the main camera), and the switch of the global audio
// pause: while it holds, every source keeps its place and stays isPlaying.
class AudioListener : public Component {
public:
    static void Describe(TypeBuilder<AudioListener>&) {}

    // Holds or releases every source; without an audio system there is nothing to hold.
    static void SetPause(bool paused);
    // True while the global audio pause holds.
    static bool pause();
};

}  // namespace engine
