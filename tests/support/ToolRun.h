#pragma once
// Running a tool of the repository (a generator, a script) from a test through the shell.

#include <filesystem>
#include <string>

namespace testsupport {

struct CommandResult {
    int exitCode = -1;    // -1 when the command could not be started or did not exit
    std::string output;   // its stdout and stderr together
};

// Runs `command` with /bin/sh and collects what it prints.
CommandResult RunCommand(const std::string& command);
// Returns the bytes of a file ("" when it cannot be read).
std::string ReadBytes(const std::filesystem::path& path);

}  // namespace testsupport
