/*
 * Turns the command line into an Options value or a single error line. ParseOptions walks the
 * arguments from left to right and stops at the first error; ParseOption looks each one up as a
 * flag, as --autoplay or as an option with a value. The tables map a name to a member or to a
 * small parser, and the parsers share one convention: "" means stored, any other text is the
 * error. They build on strict number helpers that accept a text only if it is used up to its last
 * character.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "app/Autoplay.h"

namespace app {
namespace {

// Frame times a headless run may step by.
constexpr double kMinFrameSeconds = 1e-4;
constexpr double kMaxFrameSeconds = 1.0;
// The longest run, in seconds of unscaled time: a leap year.
constexpr double kMaxRunSeconds = 366.0 * 24 * 3600;
// Written out by hand for the error texts: 366 * 24 * 3600 = 31622400. It must change together
// with kMaxRunSeconds.
const std::string kRunSecondsRange = "a number of seconds from 0 to 31622400";
// Fits a `long` of 32 bits as well, which ends at 2147483647.
constexpr long kMaxFrames = 1'000'000'000;
constexpr long kMaxBenchFrames = 1'000'000;
// Window and offscreen frame sides, in pixels (8192 is as large as common GPUs draw).
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 8192;

// Parses a finite number; fractions such as 1/60 work as well.
bool ParseDouble(const std::string& text, double& out) {
    // Splits at the first slash and parses both halves by the same rules, so "1/60" gives
    // 0.01666... and "1/" fails on its empty half. More slashes group from the right: "1/2/4" is 1
    // / 0.5 = 2.
    std::size_t slash = text.find('/');
    if (slash != std::string::npos) {
        double top = 0, bottom = 0;
        if (!ParseDouble(text.substr(0, slash), top) || !ParseDouble(text.substr(slash + 1), bottom) || bottom == 0) {
            return false;
        }
        out = top / bottom;
        // Two finite halves can still overflow, as 1e300/1e-300 does.
        return std::isfinite(out);
    }
    // Plain decimal only: no "inf", "nan", hexadecimal or leading blanks.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    // The character check still lets through texts such as "-" or "1e999", for which stod throws.
    // It also stops quietly at the first character it can't use: "1.5.2" reads as 1.5 with 3 of 5
    // characters used, which the length comparison refuses.
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

// Leaves `out` as it was unless the text is a number from `lowest` to `highest`.
bool ParseSecondsInRange(const std::string& text, double lowest, double highest, double& out) {
    // A local takes the number because ParseDouble may write its output and then fail, as with
    // "1.5.2"; the option keeps its default that way.
    double value = 0;
    if (!ParseDouble(text, value) || value < lowest || value > highest) return false;
    out = value;
    return true;
}

// Parses a decimal whole number that T holds (from_chars refuses one out of its range).
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    // from_chars takes neither leading blanks nor a plus sign, and the end check refuses "12x". In
    // that last case `out` has already become 12, so callers parse into a local first.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// T is deduced from the bounds and the output together, so all of them must have the same type;
// that is why callers with a `long` write 0L or 1L.
template <class T>
bool ParseWholeInRange(const std::string& text, T lowest, T highest, T& out) {
    T value{};
    if (!ParseWhole(text, value) || value < lowest || value > highest) return false;
    out = value;
    return true;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Only the first '=' splits, so a value may contain more of them: "NAME=a=b" gives "NAME" and
// "a=b". An empty key is refused, an empty value is not; callers that can't use one check it
// themselves. The outputs stay untouched on failure.
bool SplitPair(const std::string& text, std::string& key, std::string& value) {
    std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    key = text.substr(0, equals);
    value = text.substr(equals + 1);
    return true;
}

// Stores a value that must not be empty (an empty path would silently switch the option off).
std::string NonEmpty(const std::string& option, const std::string& what, const std::string& value, std::string& out) {
    if (value.empty()) return option + " needs " + what + ", got \"\"";
    out = value;
    return "";
}

// Parses S=PATH of --dump-at and --screenshot.
std::string TimedPath(const std::string& option, const std::string& value, std::vector<std::pair<double, std::string>>& out) {
    // The path may hold '=' itself: "2.5=out=1.png" means 2.5 s and "out=1.png". Entries are
    // stored in command-line order, not sorted by time.
    std::string at, path;
    double seconds = 0;
    if (!SplitPair(value, at, path) || path.empty() || !ParseSecondsInRange(at, 0, kMaxRunSeconds, seconds)) {
        return option + " needs S=PATH with S " + kRunSecondsRange + ", got " + Quoted(value);
    }
    out.emplace_back(seconds, path);
    return "";
}


// One option that takes a value: stores it in the options, or returns the error line.
using ValueParser = std::function<std::string(Options&, const std::string&)>;

// A path option: any text but the empty one.
ValueParser PathInto(std::string Options::*field, const char* option, const char* what) {
    // The lambda copies the two text pointers, not the texts. They must outlive the table, which
    // string literals do. Given twice, such an option keeps its last value.
    return [=](Options& o, const std::string& v) { return NonEmpty(option, what, v, o.*field); };
}

// May write straight into the options, since ParseSecondsInRange leaves the field alone on
// failure. The lower bound keeps the frame time above 0, so time moves on in each headless frame.
std::string ParseDt(Options& o, const std::string& v) {
    if (ParseSecondsInRange(v, kMinFrameSeconds, kMaxFrameSeconds, o.dt)) return "";
    return "--dt needs a frame time from 0.0001 to 1 seconds, got " + Quoted(v);
}

// ParseWhole works on an int, so 2147483648 is refused and not wrapped, and "KEY=" fails because
// its number is empty.
std::string ParseSetInt(Options& o, const std::string& v) {
    std::string key, value;
    int number = 0;
    if (!SplitPair(v, key, value) || !ParseWhole(value, number)) {
        return "--set needs KEY=INT with a 32-bit integer, got \"" + v + "\"";
    }
    o.setInts.emplace_back(key, number);
    return "";
}

// An empty text is a valid value here: "KEY=" stores "" under KEY.
std::string ParseSetText(Options& o, const std::string& v) {
    std::string key, value;
    if (!SplitPair(v, key, value)) return "--set-text needs KEY=TEXT, got \"" + v + "\"";
    o.setTexts.emplace_back(key, value);
    return "";
}

// The field is assigned before it is tested, so a text that doesn't parse also clears a clock set
// by an earlier --clock.
std::string ParseClock(Options& o, const std::string& v) {
    o.clock = engine::Platform::ParseDateTime(v);
    if (o.clock) return "";
    return "--clock needs a local date-time such as 2026-12-23T10:00:00 (a real date, years " +
           std::to_string(engine::Platform::kFirstClockYear) + " to " +
           std::to_string(engine::Platform::kLastClockYear) + "), got " + Quoted(v);
}

// 0 is accepted here, while --bench-frames starts at 1.
std::string ParseFrames(Options& o, const std::string& v) {
    long n = 0;
    if (!ParseWholeInRange(v, 0L, kMaxFrames, n)) {
        return "--frames needs a whole number from 0 to " + std::to_string(kMaxFrames) + ", got " + Quoted(v);
    }
    o.frames = n;
    return "";
}

std::string ParseSeconds(Options& o, const std::string& v) {
    double s = 0;
    if (!ParseSecondsInRange(v, 0, kMaxRunSeconds, s)) return "--seconds needs " + kRunSecondsRange + ", got " + Quoted(v);
    o.seconds = s;
    return "";
}

// Can't fail, and each use adds one more text to wait for.
std::string ParseUntilLog(Options& o, const std::string& v) {
    o.untilLog.push_back(v);
    return "";
}

std::string ParseBenchFrames(Options& o, const std::string& v) {
    long n = 0;
    if (!ParseWholeInRange(v, 1L, kMaxBenchFrames, n)) {
        return "--bench-frames needs a whole number from 1 to " + std::to_string(kMaxBenchFrames) + ", got " + Quoted(v);
    }
    o.benchFrames = n;
    return "";
}

// Covers the full unsigned 64-bit range. "-1" is refused, as from_chars reads no minus sign for an
// unsigned type.
std::string ParseSeed(Options& o, const std::string& v) {
    std::uint64_t seed = 0;
    if (!ParseWhole(v, seed)) return "--seed needs a whole number, got \"" + v + "\"";
    o.seed = seed;
    return "";
}

// Splits at the first lower-case 'x', and "1280x720x2" fails because "720x2" is no whole number.
// Both sides go into locals first, so a bad height doesn't leave a new width beside the old
// height.
std::string ParseWindow(Options& o, const std::string& v) {
    std::size_t x = v.find('x');
    int width = 0, height = 0;
    if (x == std::string::npos || !ParseWholeInRange(v.substr(0, x), kMinWindowSide, kMaxWindowSide, width) ||
        !ParseWholeInRange(v.substr(x + 1), kMinWindowSide, kMaxWindowSide, height)) {
        return "--window needs WIDTHxHEIGHT, each from " + std::to_string(kMinWindowSide) + " to " +
               std::to_string(kMaxWindowSide) + ", got " + Quoted(v);
    }
    o.windowWidth = width;
    o.windowHeight = height;
    return "";
}

// The match is exact: "Low" is refused. A field left unset lets the stored choice or the renderer
// decide.
std::string ParseQuality(Options& o, const std::string& v) {
    if (v != "low" && v != "high") return "--quality needs low or high, got " + Quoted(v);
    o.quality = v;
    return "";
}

// Built once, at the first call, and then shared. An option listed here must take a value; plain
// switches belong in FlagOptions, and --autoplay has its own path since its value is optional.
// Where a parser is given the option's name again, that copy goes into its error line and must
// match the key.
const std::map<std::string, ValueParser>& ValueOptions() {
    static const std::map<std::string, ValueParser> options = {
        {"--dt", ParseDt},
        {"--scene", PathInto(&Options::scene, "--scene", "a scene name, position or file")},
        {"--prefs", PathInto(&Options::prefsPath, "--prefs", "a file path")},
        {"--data-dir", PathInto(&Options::dataFolder, "--data-dir", "a folder path")},
        {"--set", ParseSetInt},
        {"--set-text", ParseSetText},
        {"--clock", ParseClock},
        {"--frames", ParseFrames},
        {"--seconds", ParseSeconds},
        {"--until-log", ParseUntilLog},
        {"--input", PathInto(&Options::inputPath, "--input", "a file path")},
        {"--push", PathInto(&Options::pushPath, "--push", "a file path")},
        {"--log-file", PathInto(&Options::logFile, "--log-file", "a file path")},
        {"--dump", PathInto(&Options::dumpPath, "--dump", "a file path")},
        {"--dump-at", [](Options& o, const std::string& v) { return TimedPath("--dump-at", v, o.dumpAt); }},
        {"--screenshot", [](Options& o, const std::string& v) { return TimedPath("--screenshot", v, o.screenshots); }},
        {"--bench-frames", ParseBenchFrames},
        {"--seed", ParseSeed},
        {"--window", ParseWindow},
        {"--quality", ParseQuality},
    };
    return options;
}

// Maps each switch to the member it sets. A switch can only turn its member on, so repeating one
// changes nothing.
const std::map<std::string, bool Options::*>& FlagOptions() {
    static const std::map<std::string, bool Options::*> flags = {{"--headless", &Options::headless},
                                                                 {"--print-prefs", &Options::printPrefs},
                                                                 {"--fullscreen", &Options::fullscreen},
                                                                 {"--help", &Options::showHelp},
                                                                 {"--version", &Options::showVersion}};
    return flags;
}

// --autoplay takes an optional level: a following option or the end of the line means all.
std::string ParseAutoplay(const std::vector<std::string>& args, std::size_t& i, Options& o) {
    // The bound is tested before args[i + 1] is read. "--autoplay 3 --headless" takes 3 and moves
    // `i` onto it; "--autoplay --headless" means all and leaves --headless for the next round.
    const bool hasValue = i + 1 < args.size() && !args[i + 1].starts_with("--");
    const std::string value = hasValue ? args[++i] : "all";
    if (!Autoplay::ParseLevels(value, o.autoplayLevels)) {
        return "--autoplay needs a level from 1 to 10 or \"all\", got \"" + value + "\"";
    }
    return "";
}

// Reads the option at args[i] (and its value, moving i past it); returns an error line or "".
std::string ParseOption(const std::vector<std::string>& args, std::size_t& i, Options& o) {
    const std::string& arg = args[i];
    if (auto flag = FlagOptions().find(arg); flag != FlagOptions().end()) {
        o.*(flag->second) = true;
        return "";
    }
    // Must come before the lookup of options with a value, which would report --autoplay as
    // unknown.
    if (arg == "--autoplay") return ParseAutoplay(args, i, o);
    auto option = ValueOptions().find(arg);
    if (option == ValueOptions().end()) return "unknown option \"" + arg + "\" (see --help)";
    // The next argument is taken as the value whatever it starts with, so "--until-log --x" waits
    // for the text "--x". `i` then stands on the value, and the loop in ParseOptions steps past
    // it.
    if (i + 1 >= args.size()) return arg + " needs a value (see --help)";
    return option->second(o, args[++i]);
}

}  // namespace

// The limits and defaults in this text are typed by hand. A change to the constants above, such as
// the window sides or the frame time range, has to be repeated here.
std::string HelpText() {
    return R"(zelvora [options]
  --headless            no window, silent audio device, fixed frame time (--dt), no sleeping
  --dt SECONDS          frame time when headless, 0.0001 to 1 (default 1/60; fractions such as
                        1/30 work)
  --scene NAME|INDEX    first scene (default: position 0); a path to a .json scene file also works
  --prefs PATH          preference store file (default: the user data folder)
  --data-dir PATH       user data folder (default: the platform's, e.g. ~/.local/share/Zelvora)
  --set KEY=INT         write an integer preference before the first scene (repeatable)
  --set-text KEY=TEXT   write a text preference (repeatable)
  --clock DATETIME      device clock starts at this local date-time (e.g. 2026-12-23T10:00:00)
                        and runs with real time when windowed, with frame time when headless;
                        the TZ environment variable sets the zone; years 1970 to 2200
  --frames N            quit after N frames
  --seconds S           quit after S seconds of unscaled time (at most 31622400, a leap year)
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
  --window WxH          window size, 64 to 8192 a side (default 1280x720)
  --quality low|high    graphics quality for this run: "low" draws the world at a reduced
                        resolution without shadows or anti-aliasing, "high" with them (default:
                        the stored choice, else low on a software renderer and high otherwise)
  --fullscreen          start in full screen
  --version             print the version
  --help                print this text
)";
}

// `args` must not contain the program name, since the first entry is already read as an option.
// After an error the options still hold what was stored before it, so callers must test `error`
// first. --help doesn't end the loop: a bad option after it is still reported.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    for (std::size_t i = 0; i < args.size() && result.error.empty(); ++i) {
        result.error = ParseOption(args, i, result.options);
    }
    return result;
}

}  // namespace app
