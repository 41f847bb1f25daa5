/*
 * Starts a program with posix_spawn, sends its output to files and turns its wait status into one
 * number. A run is a start followed by a wait, and a failed start passes through the wait as -1. A
 * caller that only starts a process must wait for its id later, or the ended child stays a zombie.
 */
#include "support/GameProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace testsupport {
namespace {

// Builds the null-terminated array posix_spawn expects. The pointers lead into the strings' own
// buffers, so texts must outlive the result and stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> environment;
    // The name up to and including the equals sign: HOME=/root gives HOME=.
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
    for (char** entry = environ; *entry; ++entry) {
        const std::string current(*entry);
        bool replaced = false;
        for (const std::string& change : changes) replaced = replaced || nameOf(change) == nameOf(current);
        if (!replaced) environment.push_back(current);
    }
    environment.insert(environment.end(), changes.begin(), changes.end());
    return environment;
}

int StartProcess(std::vector<std::string> args, const std::string& outPath, const std::string& errPath,
                 std::vector<std::string> environment) {
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so args[0] must be a usable path and args must not be
    // empty.
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started ? pid : -1;
}

int WaitProcess(int pid) {
    if (pid < 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child killed by signal 9 gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunProcess(std::vector<std::string> args, const std::string& outPath, const std::string& errPath,
               std::vector<std::string> environment) {
    return WaitProcess(StartProcess(std::move(args), outPath, errPath, std::move(environment)));
}

}  // namespace testsupport
