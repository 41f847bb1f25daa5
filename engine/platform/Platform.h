#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// What the game runs on; the desktop build reports Desktop, tests may switch it.
enum class PlatformKind { Desktop, Android };

// A local calendar date-time.
struct LocalDateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int nanosecond = 0;
};

// Side effects that reach outside the process, the folders the game reads and writes, and
// the device clock. Headless, opening an address, vibrating and quitting are logged
// ("open address: <a>", "vibrate", "quit") instead of performed.
class Platform {
public:
    // Sets up for a run: headless or windowed, and the user data folder (empty: the
    // platform's own, from SDL_GetPrefPath).
    static void Configure(bool headless, const std::string& dataFolder);
    static bool Headless();

    // The folder for saved state (preferences, analytics), created on demand, ending in "/".
    static const std::string& DataFolder();
    // The read-only folder shipped with the game (consent pictures, privacy text).
    static std::string StreamingAssetsFolder();
    // Moves the read-only folder elsewhere (tests); empty: back to the default.
    static void SetStreamingAssetsFolder(std::string folder);

    // Opens an address in the browser or store application (no shell in between); an address
    // starting with '-' is refused with an error line, as the opener would take it for an option.
    static void OpenURL(const std::string& address);
    // Vibrates the device once.
    static void Vibrate();
    // Sets what Vibrate does besides its log line when windowed (the window's controller rumble).
    static void SetVibrator(std::function<void()> vibrator);
    // Ends the run after the current frame.
    static void Quit();
    // Asks for full screen or a window. The window (when there is one) follows at once; a
    // change of the wanted state writes "full screen: on" or "full screen: off" to the info log.
    static void SetFullScreen(bool on);
    // The state last asked for (or that the window opened in, or that F11 toggled to).
    static bool FullScreen();
    // Sets what SetFullScreen does besides keeping the state: the window's switch.
    static void SetFullScreenSwitch(std::function<void(bool)> fullScreenSwitch);
    // Keeps the state the window is in now, without switching it (the window opened, or F11).
    static void NoteFullScreen(bool on);

    static PlatformKind Kind();
    static void SetKind(PlatformKind kind);

    // Starts the device clock at a local date-time (the --clock option); without it the
    // clock is the system clock.
    static void SetClockStart(const LocalDateTime& start);
    // Advances the device clock by elapsed run time (called by the frame loop).
    static void AdvanceClock(double seconds);
    // The current instant as nanoseconds since 1970-01-01 UTC.
    static std::int64_t NowUnixNanoseconds();
    // The current local date-time in the zone of the TZ environment variable.
    static LocalDateTime NowLocal();
    // The local zone's offset from UTC, in seconds, at a Unix instant.
    static long UtcOffsetSeconds(std::int64_t unixSeconds);
    // The years a device clock may start in: the clock counts nanoseconds since 1970 in a
    // signed 64-bit number, which runs out in April 2262.
    static constexpr int kFirstClockYear = 1970;
    static constexpr int kLastClockYear = 2200;
    // Parses "YYYY-MM-DDTHH:MM:SS" (a space may stand for the "T"; seconds optional) naming a
    // real calendar date-time in the clock's years; nullopt otherwise.
    static std::optional<LocalDateTime> ParseDateTime(const std::string& text);
    // Converts a local date-time to a Unix instant (seconds) with the TZ zone's rules.
    static std::int64_t LocalToUnixSeconds(const LocalDateTime& local);
};

}  // namespace engine
