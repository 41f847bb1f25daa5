#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Registers the audio component types (AudioSource, AudioListener).
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
