#pragma once
// Running the real gameplay scene through the zelvora binary: a folder per test, a fixed seed
// and frame time, and the store of a player who has already been through the garage.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestFolder.h"

namespace game::world_tests {

struct WorldRun {
    int exitCode = -1;
    std::string log;  // the --log-file contents
    std::string out;
    std::string err;
};

// The --set options that store PlayedGameKeys().
std::vector<std::string> PlayedGame();

class WorldHarnessTest : public testsupport::TestFolderFixture {
protected:
    WorldHarnessTest() : TestFolderFixture("world") {}

    // Runs the game headless (--dt 1/60, --seed 7) on a fresh store named after `tag` in the
    // test's folder, with PlayedGame() first when `played`, then `extra`.
    WorldRun Run(const std::vector<std::string>& extra, const std::string& tag = "run", bool played = true) const;

    // A run started and not yet waited for, so that runs on stores of their own go side by side.
    struct StartedRun {
        int pid = -1;
        std::string logPath, outPath, errPath;
    };
    // Starts what Run runs, with its persistent data in `dataFolder` of the test's folder.
    StartedRun Start(const std::vector<std::string>& extra, const std::string& tag = "run", bool played = true,
                     const std::string& dataFolder = "data") const;
    // Waits for a started run to end and reads back what it wrote.
    static WorldRun Finish(const StartedRun& started);

    // Writes an input script into the test's folder and returns its path.
    std::string Script(const std::string& name, const std::string& events) const;

    // The lines of a log that begin with `prefix`, in order, the prefix cut off.
    static std::vector<std::string> LinesStartingWith(const std::string& log, const std::string& prefix);
};

}  // namespace game::world_tests
