/*
 * Finds the folder for a run's logs and makes room in it for a new one. StateFolder only picks a
 * path; Rotate creates the folder it is given, shifts the numbered files and returns a path that
 * it does not open.
 */
#include "engine/platform/RunLogs.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path LogPath(const std::filesystem::path& folder, const std::string& name, int generation) {
    if (generation == 0) return folder / (name + ".log");
    return folder / (name + "." + std::to_string(generation) + ".log");
}

}  // namespace

std::optional<std::filesystem::path> RunLogs::StateFolder(const std::string& application) {
    // Testing the first character for '/' turns away an empty value as well as a relative one.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
        return std::filesystem::path(state) / application;
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::filesystem::path(home) / ".local" / "state" / application;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> RunLogs::Rotate(const std::filesystem::path& folder, const std::string& name,
                                                     int keep, std::string& reason) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        reason = "cannot make " + folder.string() + ": " + error.message();
        return std::nullopt;
    }
    // With keep 3 the oldest generation is 2; a keep below 1 counts as 1, which leaves just the
    // current log.
    const int oldest = keep < 1 ? 0 : keep - 1;
    std::filesystem::remove(LogPath(folder, name, oldest), error);
    // Goes from old to new so that each target is already free: with keep 3, 1 moves to 2, then 0
    // to 1.
    for (int generation = oldest - 1; generation >= 0; --generation) {
        const std::filesystem::path from = LogPath(folder, name, generation);
        if (!std::filesystem::exists(from, error)) continue;
        std::filesystem::rename(from, LogPath(folder, name, generation + 1), error);
        if (error) {
            reason = "cannot move " + from.string() + ": " + error.message();
            return std::nullopt;
        }
    }
    return LogPath(folder, name, 0);
}

}  // namespace engine
