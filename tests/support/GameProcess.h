#pragma once
// Running the zelvora binary (or any program) from a test and reading back what it wrote.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Returns the whole content of a file ("" when it cannot be read).
std::string ReadAll(const std::filesystem::path& path);

// Returns this process's environment with `changes` applied: each NAME=VALUE entry replaces the
// entry of the same name or is added.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes = {});

// Starts `args` as RunProcess does, without waiting; returns its process id, or -1.
int StartProcess(std::vector<std::string> args, const std::string& outPath, const std::string& errPath,
                 std::vector<std::string> environment = EnvironmentWith());
// Waits for a process StartProcess started; returns what RunProcess returns.
int WaitProcess(int pid);

// Runs `args` (args[0] is the program) to its end with its standard output and error written to the
// given files, in `environment`. Returns its exit code, 128 + the signal when it was killed, or -1
// when it could not be started.
int RunProcess(std::vector<std::string> args, const std::string& outPath, const std::string& errPath,
               std::vector<std::string> environment = EnvironmentWith());

}  // namespace testsupport
