// The command line: the bytes are the arguments, separated by NUL bytes. The parser accepts
// them or gives one error line; a --clock it keeps is then read and started as a run does, and
// the device clock is read back the ways the game reads it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/Options.h"
#include "engine/platform/Platform.h"
#include "game/garage/SavedTime.h"

namespace {

std::vector<std::string> Arguments(std::string_view text) {
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string_view::npos) end = text.size();
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

void StartClock(const app::Options& options) {
    engine::Platform::SetClockStart(*options.clock);
    engine::Platform::AdvanceClock(options.dt);
    engine::Platform::NowUnixNanoseconds();
    game::savedtime::Encode(game::savedtime::NowLocal());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::StartOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const app::ParseResult parsed = app::ParseOptions(Arguments(fuzzsupport::Text(data, size)));
    if (!parsed.error.empty()) return 0;
    if (parsed.options.clock) StartClock(parsed.options);
    return 0;
}
