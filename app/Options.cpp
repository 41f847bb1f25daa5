#include "app/Options.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <map>

#include "app/Autoplay.h"

namespace app {
namespace {

bool ParseDouble(const std::string& text, double& out) {
    // Accepts fractions such as 1/60 as well as plain numbers.
    std::size_t slash = text.find('/');
    if (slash != std::string::npos) {
        double top = 0, bottom = 0;
        if (!ParseDouble(text.substr(0, slash), top) || !ParseDouble(text.substr(slash + 1), bottom) || bottom == 0) {
            return false;
        }
        out = top / bottom;
        return true;
    }
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

template <class T>
bool ParseWhole(const std::string& text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool SplitPair(const std::string& text, std::string& key, std::string& value) {
    std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    key = text.substr(0, equals);
    value = text.substr(equals + 1);
    return true;
}

}  // namespace

std::string HelpText() {
    return R"(zelvora [options]
  --headless            no window, silent audio device, fixed frame time (--dt), no sleeping
  --dt SECONDS          frame time when headless (default 1/60; fractions such as 1/30 work)
  --scene NAME|INDEX    first scene (default: position 0); a path to a .json scene file also works
  --prefs PATH          preference store file (default: the user data folder)
  --data-dir PATH       user data folder (default: the platform's, e.g. ~/.local/share/Zelvora)
  --set KEY=INT         write an integer preference before the first scene (repeatable)
  --set-text KEY=TEXT   write a text preference (repeatable)
  --clock DATETIME      device clock starts at this local date-time (e.g. 2026-12-23T10:00:00)
                        and runs with real time when windowed, with frame time when headless;
                        the TZ environment variable sets the zone
  --frames N            quit after N frames
  --seconds S           quit after S seconds of unscaled time
  --until-log TEXT      quit at the end of the frame that writes a log line containing TEXT
  --input FILE          timed input script (JSON array of events)
  --push FILE           deliver a push message (JSON: sender, data, opened) once messaging is ready
  --log-file PATH       write every log line as "<level> <text>", level debug, info or error
  --dump PATH           at exit, write the state as JSON
  --dump-at S=PATH      the same at S seconds of unscaled time (repeatable)
  --print-prefs         at exit, print every preference, sorted by key
  --screenshot S=PATH   write a PNG of the frame at S seconds (rendered offscreen when headless;
                        repeatable)
  --bench-frames N      render N frames, print frame-time percentiles, draw calls, triangles
  --seed N              seed of the game's random source (default: from the clock)
  --autoplay [LEVEL|all]  play gameplay level LEVEL (1-10) or all of them (the default) in a
                        row with the on-screen controls, then quit; one info line per level,
                        T in seconds of game time:
                          autoplay: level N won in T s
                          autoplay: level N lost (game over) in T s
                          autoplay: level N lost (gave up) in T s
                          autoplay: level N skipped (no route)
                        then "autoplay: W of N levels won"; exit code 0 when every level was won
  --window WxH          window size (default 1280x720)
  --fullscreen          start in full screen
  --version             print the version
  --help                print this text
)";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    auto fail = [&](const std::string& message) {
        result.error = message;
        return result;
    };
    std::map<std::string, std::function<std::string(const std::string&)>> withValue = {
        {"--dt", [&](const std::string& v) {
             return ParseDouble(v, o.dt) && o.dt > 0 ? "" : "--dt needs a positive number of seconds, got \"" + v + "\"";
         }},
        {"--scene", [&](const std::string& v) { o.scene = v; return std::string(); }},
        {"--prefs", [&](const std::string& v) { o.prefsPath = v; return std::string(); }},
        {"--data-dir", [&](const std::string& v) { o.dataFolder = v; return std::string(); }},
        {"--set", [&](const std::string& v) {
             std::string key, value;
             int number = 0;
             if (!SplitPair(v, key, value) || !ParseWhole(value, number)) {
                 return "--set needs KEY=INT with a 32-bit integer, got \"" + v + "\"";
             }
             o.setInts.emplace_back(key, number);
             return std::string();
         }},
        {"--set-text", [&](const std::string& v) {
             std::string key, value;
             if (!SplitPair(v, key, value)) return "--set-text needs KEY=TEXT, got \"" + v + "\"";
             o.setTexts.emplace_back(key, value);
             return std::string();
         }},
        {"--clock", [&](const std::string& v) { o.clock = v; return std::string(); }},
        {"--frames", [&](const std::string& v) {
             long n = 0;
             if (!ParseWhole(v, n) || n < 0) return "--frames needs a whole number, got \"" + v + "\"";
             o.frames = n;
             return std::string();
         }},
        {"--seconds", [&](const std::string& v) {
             double s = 0;
             if (!ParseDouble(v, s) || s < 0) return "--seconds needs a number of seconds, got \"" + v + "\"";
             o.seconds = s;
             return std::string();
         }},
        {"--until-log", [&](const std::string& v) { o.untilLog.push_back(v); return std::string(); }},
        {"--input", [&](const std::string& v) { o.inputPath = v; return std::string(); }},
        {"--push", [&](const std::string& v) { o.pushPath = v; return std::string(); }},
        {"--log-file", [&](const std::string& v) { o.logFile = v; return std::string(); }},
        {"--dump", [&](const std::string& v) { o.dumpPath = v; return std::string(); }},
        {"--dump-at", [&](const std::string& v) {
             std::string at, path;
             double seconds = 0;
             if (!SplitPair(v, at, path) || path.empty() || !ParseDouble(at, seconds) || seconds < 0) {
                 return "--dump-at needs S=PATH, got \"" + v + "\"";
             }
             o.dumpAt.emplace_back(seconds, path);
             return std::string();
         }},
        {"--screenshot", [&](const std::string& v) {
             std::string at, path;
             double seconds = 0;
             if (!SplitPair(v, at, path) || path.empty() || !ParseDouble(at, seconds) || seconds < 0) {
                 return "--screenshot needs S=PATH, got \"" + v + "\"";
             }
             o.screenshots.emplace_back(seconds, path);
             return std::string();
         }},
        {"--bench-frames", [&](const std::string& v) {
             long n = 0;
             if (!ParseWhole(v, n) || n <= 0) return "--bench-frames needs a positive whole number, got \"" + v + "\"";
             o.benchFrames = n;
             return std::string();
         }},
        {"--seed", [&](const std::string& v) {
             std::uint64_t seed = 0;
             if (!ParseWhole(v, seed)) return "--seed needs a whole number, got \"" + v + "\"";
             o.seed = seed;
             return std::string();
         }},
        {"--window", [&](const std::string& v) {
             std::size_t x = v.find('x');
             if (x == std::string::npos || !ParseWhole(v.substr(0, x), o.windowWidth) ||
                 !ParseWhole(v.substr(x + 1), o.windowHeight) || o.windowWidth < 64 || o.windowHeight < 64) {
                 return "--window needs WIDTHxHEIGHT (at least 64x64), got \"" + v + "\"";
             }
             return std::string();
         }},
    };
    const std::map<std::string, bool*> flags = {{"--headless", &o.headless},     {"--print-prefs", &o.printPrefs},
                                                {"--fullscreen", &o.fullscreen}, {"--help", &o.showHelp},
                                                {"--version", &o.showVersion}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (auto flag = flags.find(arg); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        auto option = withValue.find(arg);
        if (option == withValue.end()) {
            if (arg == "--autoplay") {
                // The level is optional: a following option or the end of the line means all.
                const bool hasValue = i + 1 < args.size() && !args[i + 1].starts_with("--");
                const std::string value = hasValue ? args[++i] : "all";
                if (!Autoplay::ParseLevels(value, o.autoplayLevels)) {
                    return fail("--autoplay needs a level from 1 to 10 or \"all\", got \"" + value + "\"");
                }
                continue;
            }
            return fail("unknown option \"" + arg + "\" (see --help)");
        }
        if (i + 1 >= args.size()) return fail(arg + " needs a value (see --help)");
        std::string error = option->second(args[++i]);
        if (!error.empty()) return fail(error);
    }
    return result;
}

}  // namespace app
