// A scene file loaded into a fresh headless game and run for a few frames: every failure of
// game code on bad data must stay a logged error of the current operation.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"

namespace {
constexpr int kFrames = 20;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::StartOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzsupport::WriteTemp("scene.json", fuzzsupport::Text(data, size));
    fuzzsupport::HeadlessGame game;
    if (game.LoadSceneFile(path)) game.RunFrames(kFrames);
    return 0;
}
