#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::SetPause(bool paused) {
    if (AudioSystem* system = AudioSystem::Current()) system->SetPaused(paused);
}

bool AudioListener::pause() {
    AudioSystem* system = AudioSystem::Current();
    return system && system->paused();
}

}  // namespace engine
