#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The log files a player may need after a windowed run, in the XDG state folder: the last
// run's log is "<name>.log", the runs before it "<name>.1.log" (newest) up to
// "<name>.<keep - 1>.log"; older ones are removed.
class RunLogs {
public:
    // $XDG_STATE_HOME/<application>, or ~/.local/state/<application> when XDG_STATE_HOME is
    // unset, empty or relative (as the XDG base directory rules say); nullopt without a home.
    static std::optional<std::filesystem::path> StateFolder(const std::string& application);
    // Creates the folder, moves the earlier logs one place down and returns the path for this
    // run's log; nullopt (with the reason) when the folder cannot be made or the logs moved.
    static std::optional<std::filesystem::path> Rotate(const std::filesystem::path& folder, const std::string& name,
                                                       int keep, std::string& reason);
};

}  // namespace engine
