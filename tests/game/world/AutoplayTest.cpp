// The --autoplay demo driver, run as the real binary: it plays levels through the on-screen
// controls and reports each outcome on one info line.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "game/level/PG03GamePlay.h"
#include "tests/game/world/WorldHarness.h"

namespace game::world_tests {
namespace {

class AutoplayTest : public WorldHarnessTest {
protected:
    WorldRun Autoplay(const std::string& levels, const std::string& tag = "run", bool played = true,
                      std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {"--seconds", "1200", "--autoplay", levels};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args, tag, played);
    }
    // Only the driver's own lines.
    static std::vector<std::string> DriverLines(const std::string& log) {
        std::vector<std::string> lines;
        for (const std::string& line : LinesStartingWith(log, "info autoplay: ")) lines.push_back("autoplay: " + line);
        return lines;
    }
};

// 2 and 4 are won with the lifter slider, 6, 7 and 10 begin by backing off a truck, the rest
// are driven on the road.
const int kLevels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

class AutoplayLevelTest : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayLevelTest, WinsTheLevelWithinItsTimeLimit) {
    const int level = GetParam();
    const WorldRun run = Autoplay(std::to_string(level), "run", true, {"--print-prefs"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The win is rated and kept before the driver moves on.
    const std::vector<std::string> rated = LinesStartingWith(run.log, "info level stars ");
    ASSERT_EQ(rated.size(), 1u) << run.log;
    std::smatch stars;
    ASSERT_TRUE(std::regex_match(rated[0], stars, std::regex("([1-3]) in ([0-9]+) s, ([0-9]+) contacts"))) << rated[0];
    EXPECT_NE(run.out.find("Stars" + std::to_string(level) + " int " + stars[1].str() + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("BestTime" + std::to_string(level) + " int " + stars[2].str() + "\n"), std::string::npos)
        << run.out;
    const std::vector<std::string> lines = DriverLines(run.log);
    ASSERT_EQ(lines.size(), 2u) << run.log;
    std::smatch match;
    const std::regex won("autoplay: level " + std::to_string(level) + " won in ([0-9]+\\.[0-9]) s");
    ASSERT_TRUE(std::regex_match(lines[0], match, won)) << lines[0];
    const double seconds = std::stod(match[1].str());
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, game::FindLevel(level)->timeLimit);
    EXPECT_EQ(lines[1], "autoplay: 1 of 1 levels won");
    EXPECT_EQ(run.log.find("\nerror "), std::string::npos) << run.log;
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayLevelTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// "all" plays 1 to 10 in order and wins each, and the same inputs give the same log. The two
// runs have stores and data folders of their own, so they play side by side.
TEST_F(AutoplayTest, AllWinsEveryLevelInOrderAndRepeatsExactly) {
    const StartedRun started = Start({"--seconds", "1200", "--autoplay"}, "second", true, "data-second");
    const WorldRun first = Autoplay("all", "first");
    const WorldRun second = Finish(started);
    const std::vector<std::string> lines = DriverLines(first.log);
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
    const WorldRun run = Autoplay("all", "fresh", false, {"--print-prefs"});
    const std::vector<std::string> lines = DriverLines(run.log);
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
        const WorldRun run = Autoplay(c.level, std::string("alone") + c.level, false);
        const std::vector<std::string> lines = DriverLines(run.log);
        ASSERT_EQ(lines.size(), 2u) << run.log;
        EXPECT_EQ(lines[0], c.line);
        EXPECT_EQ(lines[1], "autoplay: 0 of 1 levels won");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.log.find("Level_Started"), std::string::npos) << "the level was staged: " << run.log;
    }
}

TEST_F(AutoplayTest, RejectsALevelOutsideTheGame) {
    for (const char* level : {"0", "11", "first", "-3"}) {
        const WorldRun run = Autoplay(level);
        EXPECT_EQ(run.exitCode, 2) << level;
        EXPECT_NE(run.err.find("--autoplay needs a level from 1 to 10"), std::string::npos) << level << ": " << run.err;
    }
}

}  // namespace
}  // namespace game::world_tests
