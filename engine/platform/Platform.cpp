/*
 * Keeps the process-wide platform settings (headless mode, folders, platform kind, clock, full
 * screen) and offers the device actions that depend on them. The settings live in function-local
 * statics that the setters write and the other calls read. Vibration and full screen go through
 * callbacks installed from outside, and without one they only log or record the request. Time
 * comes from the system clock until SetClockStart succeeds; from then on it moves only through
 * AdvanceClock. Local times are converted by the C library's time zone rules.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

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
    // Seconds added by AdvanceClock, counted from clockStartUnixNs.
    double clockElapsed = 0;
    std::int64_t systemStartUnixNs = 0;
};

// Built on first use, so a call made while other globals are being initialized still finds a
// complete state.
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
    // SDL's path already ends in a separator and must be released with SDL_free; the fallback adds
    // its own slash to match.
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
    // Callers can append a file name directly. An empty folder stays empty, which makes DataFolder
    // pick the default.
    if (!state.dataFolder.empty() && state.dataFolder.back() != '/') state.dataFolder += '/';
}

bool Platform::Headless() { return State().headless; }

const std::string& Platform::DataFolder() {
    PlatformState& state = State();
    if (state.dataFolder.empty()) state.dataFolder = DefaultDataFolder();
    std::error_code ignored;
    // Runs on every call, so a folder deleted meanwhile is made again. Errors are dropped, so the
    // returned path may still not exist.
    std::filesystem::create_directories(state.dataFolder, ignored);
    return state.dataFolder;
}

std::string Platform::StreamingAssetsFolder() {
    // A folder set by hand comes before both the build's folder and the asset lookup; setting an
    // empty one restores that lookup.
    if (!State().streamingFolder.empty()) return State().streamingFolder;
#ifdef ZELVORA_STREAMING_FOLDER
    // The build tree's folder holds the texts enciphered by the build; an installed data
    // folder or a moved one (ZELVORA_ASSETS) carries its own.
    if (Assets::RootSource() == AssetRootSource::SourceTree) return ZELVORA_STREAMING_FOLDER;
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
    // The emptiness test matters: calling an empty std::function throws.
    if (!Headless() && Vibrator()) Vibrator()();
}

void Platform::SetVibrator(std::function<void()> vibrator) { Vibrator() = std::move(vibrator); }

namespace {
struct FullScreenState {
    bool on = false;
    std::function<void(bool)> apply;
};
FullScreenState& FullScreenNow() {
    static FullScreenState state;
    return state;
}
}  // namespace

void Platform::SetFullScreen(bool on) {
    FullScreenState& state = FullScreenNow();
    if (state.on == on) return;
    // Stored before apply runs, so a callback that calls SetFullScreen again with the same value
    // returns at once instead of recursing.
    state.on = on;
    Log::Info(on ? "full screen: on" : "full screen: off");
    if (state.apply) state.apply(on);
}

bool Platform::FullScreen() { return FullScreenNow().on; }

void Platform::SetFullScreenSwitch(std::function<void(bool)> fullScreenSwitch) {
    // Installing a switch does not call it; it first hears of the next change.
    FullScreenNow().apply = std::move(fullScreenSwitch);
}

// Records the state without logging or calling the switch. A later SetFullScreen with the same
// value then does nothing.
void Platform::NoteFullScreen(bool on) { FullScreenNow().on = on; }

void Platform::Quit() {
    Log::Info("quit");
    if (Engine* engine = Engine::TryGet()) engine->RequestQuit();
}

PlatformKind Platform::Kind() { return State().kind; }
void Platform::SetKind(PlatformKind kind) { State().kind = kind; }

void Platform::SetClockStart(const LocalDateTime& start) {
    std::int64_t startNs = 0;
    // Nanoseconds in 64 bits reach only from about year 1677 to 2262. The sum is finished before
    // the state is touched, so a start outside that range leaves the clock as it was.
    if (__builtin_mul_overflow(LocalToUnixSeconds(start), std::int64_t{1'000'000'000}, &startNs) ||
        __builtin_add_overflow(startNs, std::int64_t{start.nanosecond}, &startNs)) {
        Log::Error("the device clock cannot start in year " + std::to_string(start.year) + "; it keeps the system clock");
        return;
    }
    PlatformState& state = State();
    state.clockSet = true;
    state.clockStartUnixNs = startNs;
    state.clockElapsed = 0;
}

// Before SetClockStart the sum has no effect on the time, and SetClockStart resets it to zero.
void Platform::AdvanceClock(double seconds) { State().clockElapsed += seconds; }

std::int64_t Platform::NowUnixNanoseconds() {
    PlatformState& state = State();
    if (!state.clockSet) return SystemUnixNanoseconds();
    // Converts the whole sum each time rather than each step, so cutting off fractions of a
    // nanosecond does not add up over many frames.
    return state.clockStartUnixNs + static_cast<std::int64_t>(state.clockElapsed * 1e9);
}

LocalDateTime Platform::NowLocal() {
    std::int64_t ns = NowUnixNanoseconds();
    // Rounds down for times before 1970 too, keeping the nanosecond part from 0 to 999,999,999.
    // For ns = -1 this gives second -1 and nanosecond 999,999,999, where plain division would give
    // 0 and -1.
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
    // Seconds east of UTC at that moment, daylight saving included: 7200 for a zone two hours
    // ahead.
    return local.tm_gmtoff;
}

std::optional<LocalDateTime> Platform::ParseDateTime(const std::string& text) {
    // Fixed widths: "YYYY-MM-DDTHH:MM" (16 characters), then ":SS" or nothing.
    if (text.size() != 16 && text.size() != 19) return std::nullopt;
    // Reads exactly count digits, with no sign or space accepted. It does not check the text's
    // length, so it relies on the size test above.
    auto digits = [&text](std::size_t at, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    LocalDateTime out;
    // Position 16 is looked at only in the 19-character form; the shorter form ends at 15.
    const bool shaped = text[4] == '-' && text[7] == '-' && (text[10] == 'T' || text[10] == ' ') && text[13] == ':' &&
                        (text.size() == 16 || text[16] == ':');
    if (!shaped || !digits(0, 4, out.year) || !digits(5, 2, out.month) || !digits(8, 2, out.day) ||
        !digits(11, 2, out.hour) || !digits(14, 2, out.minute) || (text.size() == 19 && !digits(17, 2, out.second))) {
        return std::nullopt;
    }
    if (out.year < kFirstClockYear || out.year > kLastClockYear || out.month < 1 || out.month > 12 || out.day < 1 ||
        out.hour > 23 || out.minute > 59 || out.second > 59) {
        return std::nullopt;
    }
    // 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (out.year % 4 == 0 && out.year % 100 != 0) || out.year % 400 == 0;
    constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month was checked above, so the index stays within the table. February 2024 gives 28 + 1
    // = 29.
    const int monthDays = kDaysInMonth[out.month - 1] + (out.month == 2 && leap ? 1 : 0);
    if (out.day > monthDays) return std::nullopt;
    return out;
}

std::int64_t Platform::LocalToUnixSeconds(const LocalDateTime& local) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0: March 2024 becomes 124 and 2.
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
