/*
 * Adds AudioSource and AudioListener to the type registry under those names.
 */
#include "engine/audio/Audio.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
}

}  // namespace engine
