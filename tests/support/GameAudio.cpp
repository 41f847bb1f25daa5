/*
 * Puts the engine's audio system into a start-up's Audio slot and loads effect clips from an
 * assets folder found relative to the test fixtures.
 */
#include "support/GameAudio.h"

namespace testsupport {

engine::AudioSystem& AddHeadlessAudio(engine::SystemStartup& startup) {
    return startup.Add(engine::SystemSlot::Audio, std::make_unique<engine::AudioSystem>(true));
}

std::shared_ptr<engine::AudioClip> EffectClip(const std::string& file) {
    return engine::AudioClip::LoadAsset(std::string(ZELVORA_TEST_FIXTURES) + "/../../assets/sounds/effects/" + file);
}

}  // namespace testsupport
