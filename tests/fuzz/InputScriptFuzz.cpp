// Input scripts: parsed, and when they parse, played on the harness fixture scene for a couple
// of seconds through the UI event system, as `--input` does.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/InputScript.h"

namespace {
// Two seconds of frames: the seed scripts act within them.
constexpr int kFrames = 120;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::StartOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app::ScriptParse script = app::ParseInputScript(std::string(fuzzsupport::Text(data, size)));
    if (!script.error.empty()) return 0;
    for (std::size_t i = 1; i < script.events.size(); ++i) {
        if (script.events[i].at < script.events[i - 1].at) fuzzsupport::Fail("the events are not in time order");
    }
    auto player = std::make_unique<app::InputPlayer>(std::move(script.events));
    app::InputPlayer& playing = *player;
    fuzzsupport::HeadlessGame game(std::move(player));
    if (!game.LoadSceneFile(ZELVORA_FUZZ_FIXTURES "/app/harness.json")) fuzzsupport::Fail("the harness scene is refused");
    for (int frame = 0; frame < kFrames && playing.Failure().empty() && !playing.Finished(); ++frame) game.RunFrames(1);
    return 0;
}
