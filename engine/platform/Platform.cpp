#include "engine/platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct PlatformState {
    bool headless = true;
    std::string dataFolder;
    std::string streamingFolder;
    PlatformKind kind = PlatformKind::Desktop;
    bool clockSet = false;
    std::int64_t clockStartUnixNs = 0;
    double clockElapsed = 0;
    std::int64_t systemStartUnixNs = 0;
};

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000LL;
// The device clock counts nanoseconds in 64 bits: about 292 years either side of 1970. One
// second is kept free for the nanosecond field of a start.
constexpr std::int64_t kClockLimitSeconds = std::numeric_limits<std::int64_t>::max() / kNanosecondsPerSecond - 1;

// start + offset nanoseconds, held at the ends of the 64-bit range; an offset that is not a
// number counts as none.
std::int64_t SaturatingAdd(std::int64_t start, double offset) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    if (std::isnan(offset)) return start;
    // 2^63: an offset this long runs past either end from any start.
    constexpr double kWholeRange = 9223372036854775808.0;
    if (offset >= kWholeRange) return kMax;
    if (offset <= -kWholeRange) return kMin;
    const auto whole = static_cast<std::int64_t>(offset);
    std::int64_t sum = 0;
    if (__builtin_add_overflow(start, whole, &sum)) return whole > 0 ? kMax : kMin;
    return sum;
}

PlatformState& State() {
    static PlatformState state;
    return state;
}

std::int64_t SystemUnixNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string DefaultDataFolder() {
    char* path = SDL_GetPrefPath("Zelvora", "Zelvora");
    if (!path) return (std::filesystem::temp_directory_path() / "zelvora").string() + "/";
    std::string folder = path;
    SDL_free(path);
    return folder;
}

}  // namespace

void Platform::Configure(bool headless, const std::string& dataFolder) {
    PlatformState& state = State();
    state.headless = headless;
    state.dataFolder = dataFolder;
    if (!state.dataFolder.empty() && state.dataFolder.back() != '/') state.dataFolder += '/';
}

bool Platform::Headless() { return State().headless; }

const std::string& Platform::DataFolder() {
    PlatformState& state = State();
    if (state.dataFolder.empty()) state.dataFolder = DefaultDataFolder();
    std::error_code ignored;
    std::filesystem::create_directories(state.dataFolder, ignored);
    return state.dataFolder;
}

std::string Platform::StreamingAssetsFolder() {
    if (!State().streamingFolder.empty()) return State().streamingFolder;
#ifdef ZELVORA_STREAMING_FOLDER
    // The build tree's folder holds the texts enciphered by the build; a moved asset folder
    // (ZELVORA_ASSETS) carries its own.
    if (const char* moved = std::getenv("ZELVORA_ASSETS"); !moved || !*moved) return ZELVORA_STREAMING_FOLDER;
#endif
    return Assets::Resolve("streaming");
}

void Platform::SetStreamingAssetsFolder(std::string folder) { State().streamingFolder = std::move(folder); }

void Platform::OpenURL(const std::string& address) {
    // The desktop opener (xdg-open) takes an argument with a leading '-' for one of its options.
    if (address.starts_with('-')) {
        Log::Error("open address refused: \"" + address + "\" would be read as an option");
        return;
    }
    if (State().headless) {
        Log::Info("open address: " + address);
        return;
    }
    Log::Info("open address: " + address);
    // SDL hands the address to the desktop's opener directly; no shell parses it.
    if (SDL_OpenURL(address.c_str()) != 0) Log::Error("open address failed: " + std::string(SDL_GetError()));
}

namespace {
std::function<void()>& Vibrator() {
    static std::function<void()> vibrator;
    return vibrator;
}
}  // namespace

void Platform::Vibrate() {
    Log::Info("vibrate");
    if (!Headless() && Vibrator()) Vibrator()();
}

void Platform::SetVibrator(std::function<void()> vibrator) { Vibrator() = std::move(vibrator); }

void Platform::Quit() {
    Log::Info("quit");
    if (Engine* engine = Engine::TryGet()) engine->RequestQuit();
}

PlatformKind Platform::Kind() { return State().kind; }
void Platform::SetKind(PlatformKind kind) { State().kind = kind; }

void Platform::SetClockStart(const LocalDateTime& start) {
    PlatformState& state = State();
    state.clockSet = true;
    const std::int64_t seconds = std::clamp(LocalToUnixSeconds(start), -kClockLimitSeconds, kClockLimitSeconds);
    state.clockStartUnixNs = seconds * kNanosecondsPerSecond + start.nanosecond;
    state.clockElapsed = 0;
}

void Platform::AdvanceClock(double seconds) { State().clockElapsed += seconds; }

std::int64_t Platform::NowUnixNanoseconds() {
    PlatformState& state = State();
    if (!state.clockSet) return SystemUnixNanoseconds();
    return SaturatingAdd(state.clockStartUnixNs, state.clockElapsed * 1e9);
}

LocalDateTime Platform::NowLocal() {
    std::int64_t ns = NowUnixNanoseconds();
    std::int64_t seconds = ns >= 0 ? ns / 1'000'000'000LL : -((-ns + 999'999'999LL) / 1'000'000'000LL);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
            static_cast<int>(ns - seconds * 1'000'000'000LL)};
}

long Platform::UtcOffsetSeconds(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

std::optional<LocalDateTime> Platform::ParseDateTime(const std::string& text) {
    LocalDateTime out;
    char separator = 0;
    int consumed = 0;
    int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &out.year, &out.month, &out.day, &separator,
                             &out.hour, &out.minute, &consumed);
    if (fields != 6 || (separator != 'T' && separator != ' ')) return std::nullopt;
    std::string rest = text.substr(static_cast<std::size_t>(consumed));
    if (!rest.empty()) {
        int secondsConsumed = 0;
        if (std::sscanf(rest.c_str(), ":%2d%n", &out.second, &secondsConsumed) != 1 ||
            static_cast<std::size_t>(secondsConsumed) != rest.size()) {
            return std::nullopt;
        }
    }
    // "%2d" also reads a sign, so "-1" passes the field scan.
    if (out.month < 1 || out.month > 12 || out.day < 1 || out.day > 31 || out.hour < 0 || out.hour > 23 ||
        out.minute < 0 || out.minute > 59 || out.second < 0 || out.second > 60 || out.year < 1) {
        return std::nullopt;
    }
    const std::int64_t seconds = LocalToUnixSeconds(out);
    if (seconds < -kClockLimitSeconds || seconds > kClockLimitSeconds) return std::nullopt;
    return out;
}

std::int64_t Platform::LocalToUnixSeconds(const LocalDateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;  // let the zone rules decide
    return static_cast<std::int64_t>(std::mktime(&tm));
}

}  // namespace engine
