// The --autoplay demo driver, run as the real binary: it plays levels through the on-screen
// controls and reports each outcome on one info line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/level/PG03GamePlay.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string log;  // the --log-file contents
    std::string err;
    std::string out;
};

using testsupport::ReadAll;

// Preferences as a player who finished the garage and the first levels leaves them: the look
// slots that levels 6 to 10 show are filled.
std::vector<std::string> PlayedGame() {
    std::vector<std::string> args = {"--set", "CurrentCar=2", "--set", "LevelLock=7",
                                     "--set", "CustomCar1=3", "--set", "CustomCar2=4"};
    for (int car = 1; car <= 5; ++car) {
        for (const char* prefix : {"CarColor", "Tyre", "TyreColor", "StickerColor"}) {
            args.insert(args.end(), {"--set", prefix + std::to_string(car) + "=1"});
        }
    }
    for (int slot = 1; slot <= 2; ++slot) {
        for (const char* prefix : {"ColorModel", "TyreModel", "TyreColorModel", "StickerColorModel"}) {
            args.insert(args.end(), {"--set", prefix + std::to_string(slot) + "=1"});
        }
    }
    return args;
}

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() / ("zelvora_autoplay_" + std::to_string(::getpid()) + "_" +
                                            std::regex_replace(name, std::regex("[^A-Za-z0-9]"), "_"));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the game headless with a fresh store in the test's folder, a fixed seed and --dt.
    RunResult Run(const std::vector<std::string>& extra, const std::string& tag = "run", bool played = true) const {
        const std::string logPath = (dir_ / (tag + ".log")).string();
        const std::string errPath = (dir_ / (tag + ".err")).string();
        fs::remove(dir_ / (tag + ".sqlite"));
        std::vector<std::string> full = {ZELVORA_BINARY, "--headless", "--dt", "1/60", "--seed", "7",
                                         "--data-dir", (dir_ / "data").string(), "--prefs",
                                         (dir_ / (tag + ".sqlite")).string(), "--log-file", logPath,
                                         "--seconds", "1200"};
        if (played) {
            const std::vector<std::string> keys = PlayedGame();
            full.insert(full.end(), keys.begin(), keys.end());
        }
        full.insert(full.end(), extra.begin(), extra.end());
        RunResult result;
        const std::string outPath = (dir_ / (tag + ".out")).string();
        result.exitCode = testsupport::RunProcess(std::move(full), outPath, errPath);
        result.out = ReadAll(outPath);
        result.log = ReadAll(logPath);
        result.err = ReadAll(errPath);
        return result;
    }

    // The autoplay lines of a log, in order.
    static std::vector<std::string> AutoplayLines(const std::string& log) {
        std::vector<std::string> lines;
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("info autoplay: ", 0) == 0) lines.push_back(line.substr(5));
        }
        return lines;
    }

    fs::path dir_;
};

// 2 and 4 are won with the lifter slider, 6, 7 and 10 begin by backing off a truck, the rest
// are driven on the road.
const int kLevels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

class AutoplayLevelTest : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayLevelTest, WinsTheLevelWithinItsTimeLimit) {
    const int level = GetParam();
    const RunResult run = Run({"--autoplay", std::to_string(level)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = AutoplayLines(run.log);
    ASSERT_EQ(lines.size(), 2u) << run.log;
    std::smatch match;
    const std::regex won("autoplay: level " + std::to_string(level) + " won in ([0-9]+\\.[0-9]) s");
    ASSERT_TRUE(std::regex_match(lines[0], match, won)) << lines[0];
    const double seconds = std::stod(match[1].str());
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, game::PG03GamePlay::kTimeLimits[static_cast<std::size_t>(level - 1)]);
    EXPECT_EQ(lines[1], "autoplay: 1 of 1 levels won");
    EXPECT_EQ(run.log.find("\nerror "), std::string::npos) << run.log;
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayLevelTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// "all" plays 1 to 10 in order and wins each, and the same inputs give the same log.
TEST_F(AutoplayTest, AllWinsEveryLevelInOrderAndRepeatsExactly) {
    const RunResult first = Run({"--autoplay", "all"}, "first");
    const RunResult second = Run({"--autoplay"}, "second");
    const std::vector<std::string> lines = AutoplayLines(first.log);
    ASSERT_EQ(lines.size(), 11u) << first.log;
    for (int level = 1; level <= 10; ++level) {
        EXPECT_EQ(lines[static_cast<std::size_t>(level - 1)].rfind("autoplay: level " + std::to_string(level) + " won in ", 0), 0u)
            << lines[static_cast<std::size_t>(level - 1)];
    }
    EXPECT_EQ(lines.back(), "autoplay: 10 of 10 levels won");
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(second.log, first.log);
}

// A store that never saw the garage: the driver takes the first car as a first garage visit
// does, levels 1 to 4 fill the look slots, and the later levels drive those cars.
TEST_F(AutoplayTest, AFreshStoreIsPlayedThroughWithTheFirstCar) {
    const RunResult run = Run({"--autoplay", "all", "--print-prefs"}, "fresh", false);
    const std::vector<std::string> lines = AutoplayLines(run.log);
    ASSERT_FALSE(lines.empty()) << run.log;
    EXPECT_EQ(lines.back(), "autoplay: 10 of 10 levels won") << run.log;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("\nerror "), std::string::npos) << run.log;
    for (const char* pref : {"CurrentCar int 1\n", "CarColor1 int 1\n", "StickerColor1 int 1\n",
                             "CustomCar1 int 1\n", "CustomCar2 int 1\n", "CurrentLevel int 10\n"}) {
        EXPECT_NE(run.out.find(pref), std::string::npos) << pref << run.out;
    }
}

// Alone on a fresh store, a level that shows the cars of the look slots has nothing to show.
TEST_F(AutoplayTest, ALaterLevelWithEmptyLookSlotsIsSkippedWithItsReason) {
    const struct {
        const char* level;
        const char* line;
    } cases[] = {
        {"6", "autoplay: level 6 skipped (look slot 1 is empty: level 1 fills it)"},
        {"7", "autoplay: level 7 skipped (look slot 1 is empty: level 1 fills it)"},
        {"10", "autoplay: level 10 skipped (look slot 1 is empty: level 1 fills it)"},
    };
    for (const auto& c : cases) {
        const RunResult run = Run({"--autoplay", c.level}, std::string("alone") + c.level, false);
        const std::vector<std::string> lines = AutoplayLines(run.log);
        ASSERT_EQ(lines.size(), 2u) << run.log;
        EXPECT_EQ(lines[0], c.line);
        EXPECT_EQ(lines[1], "autoplay: 0 of 1 levels won");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.log.find("Level_Started"), std::string::npos) << "the level was staged: " << run.log;
    }
}

TEST_F(AutoplayTest, RejectsALevelOutsideTheGame) {
    for (const char* level : {"0", "11", "first", "-3"}) {
        const RunResult run = Run({"--autoplay", level});
        EXPECT_EQ(run.exitCode, 2) << level;
        EXPECT_NE(run.err.find("--autoplay needs a level from 1 to 10"), std::string::npos) << level << ": " << run.err;
    }
}

}  // namespace
