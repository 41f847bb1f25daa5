/*
 * Checks where the run logs are kept and how they are rotated. The first test sets environment
 * variables and compares the folder that RunLogs::StateFolder derives from them. The others call
 * RunLogs::Rotate on folders of their own, write to the path it returns, and compare the files
 * that are left.
 */
#include "engine/platform/RunLogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TestFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for the length of a scope.
class ScopedEnvironment {
public:
    // Only the pointer to the name is kept, so the name must outlive this object; string literals
    // do. A null value clears the variable.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // Copied before the change below, which may invalidate the pointer. An unset variable
        // leaves old_ empty, so the destructor removes it again instead of setting it to "".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(RunLogsStateFolderTest, FollowsTheXdgRules) {
    struct Case {
        const char* state;
        const char* home;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"/srv/state", "/home/p", fs::path("/srv/state/zelvora")},
        {nullptr, "/home/p", fs::path("/home/p/.local/state/zelvora")},
        {"", "/home/p", fs::path("/home/p/.local/state/zelvora")},
        {"relative/state", "/home/p", fs::path("/home/p/.local/state/zelvora")},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
        {"/srv/state", nullptr, fs::path("/srv/state/zelvora")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state ? c.state : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        // Both guards end with the loop body, so each case starts from the environment the test
        // was launched with.
        ScopedEnvironment state("XDG_STATE_HOME", c.state);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(RunLogs::StateFolder("zelvora"), c.expected);
    }
}

class RunLogsTest : public testsupport::TestFolderFixture {
protected:
    RunLogsTest() : TestFolderFixture("runlogs") {}

    // Each log file of the folder with its content, by name.
    std::vector<std::string> Listing(const fs::path& folder) const {
        std::vector<std::string> lines;
        // The fixed order makes the result comparable without sorting. The names go past the
        // largest keep of the cases, 3, so a log that should have been dropped shows up as an
        // extra line.
        for (const char* name : {"z.log", "z.1.log", "z.2.log", "z.3.log", "z.4.log"}) {
            if (fs::exists(folder / name)) lines.push_back(std::string(name) + "=" + testsupport::ReadAll(folder / name));
        }
        return lines;
    }
};

TEST_F(RunLogsTest, EachRunMovesTheEarlierLogsDownAndDropsTheOldest) {
    struct Case {
        int runsBefore;
        int keep;
        std::vector<std::string> expected;  // after the runs before and a fresh "now" log
    };
    // The fresh log counts towards keep: after five runs with keep 3, "now", run5 and run4 remain
    // and run1 to run3 are gone. A keep of 0 still leaves the fresh log, as 1 does.
    const Case cases[] = {
        {0, 3, {"z.log=now"}},
        {1, 3, {"z.log=now", "z.1.log=run1"}},
        {2, 3, {"z.log=now", "z.1.log=run2", "z.2.log=run1"}},
        {5, 3, {"z.log=now", "z.1.log=run5", "z.2.log=run4"}},
        {3, 1, {"z.log=now"}},
        {2, 0, {"z.log=now"}},
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("runs before " + std::to_string(c.runsBefore) + ", keep " + std::to_string(c.keep));
        // Each case has its own folder, so no logs carry over, and its parents do not exist yet,
        // so Rotate has to make them.
        const fs::path folder = Path("case" + std::to_string(caseNumber++)) / "state" / "zelvora";
        std::string reason;
        for (int run = 1; run <= c.runsBefore; ++run) {
            std::optional<fs::path> log = RunLogs::Rotate(folder, "z", c.keep, reason);
            ASSERT_TRUE(log) << reason;
            // The temporary stream closes at the end of the statement, so the content is written
            // out before the next Rotate moves the file.
            std::ofstream(*log) << "run" << run;
        }
        std::optional<fs::path> log = RunLogs::Rotate(folder, "z", c.keep, reason);
        ASSERT_TRUE(log) << reason;
        EXPECT_EQ(*log, folder / "z.log");
        std::ofstream(*log) << "now";
        EXPECT_EQ(Listing(folder), c.expected);
    }
}

TEST_F(RunLogsTest, AFolderThatCannotBeMadeIsReportedNotThrown) {
    // A plain file where a parent folder is needed makes the creation fail whatever rights the
    // test runs with.
    std::ofstream(Path("file")) << "in the way";
    std::string reason;
    EXPECT_EQ(RunLogs::Rotate(Path("file") / "zelvora", "z", 5, reason), std::nullopt);
    EXPECT_NE(reason.find("cannot make"), std::string::npos) << reason;
}

}  // namespace
}  // namespace engine
