#pragma once
// The game's own sound for suites that hear it: the headless audio system and the shared
// effect clips of assets/sounds/effects.

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/startup/SystemStartup.h"

namespace testsupport {

// Adds the headless audio system the game runs to a suite's start-up (the engine's suites run
// silent by default) and returns it.
engine::AudioSystem& AddHeadlessAudio(engine::SystemStartup& startup);

// One of the game's shared effect clips, by file name (e.g. "Impact.wav").
std::shared_ptr<engine::AudioClip> EffectClip(const std::string& file);

}  // namespace testsupport
