// Level 1 driven by keyboard as a first-time player drives it (the script written by
// scripts/newcomer_drive.py: W held on the straights and let go for the bends, A and D tapped
// or held to keep to the road, S for the bay, short presses of W up the truck ramp), through the
// real binary: the car ends parked on the lifter truck in well under two minutes.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/game/world/WorldHarness.h"

namespace game::world_tests {
namespace {

constexpr int kNewcomerSeconds = 120;

class NewcomerDriveHarnessTest : public WorldHarnessTest {};

TEST_F(NewcomerDriveHarnessTest, KeyboardDriveOfLevelOneParksOnTheTruckInUnderTwoMinutes) {
    const std::string script = std::string(ZELVORA_TEST_FIXTURES) + "/world/newcomer_level1.json";
    const WorldRun run = Run({"--scene", "GamePlay", "--set", "CurrentLevel=1", "--input", script, "--seconds", "180",
                              "--until-log", "level stars"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("\nerror "), std::string::npos) << run.log;
    const std::vector<std::string> rated = LinesStartingWith(run.log, "info level stars ");
    ASSERT_EQ(rated.size(), 1u) << "the level was not won";
    std::smatch match;
    ASSERT_TRUE(std::regex_match(rated[0], match, std::regex("([1-3]) in ([0-9]+) s, ([0-9]+) contacts"))) << rated[0];
    EXPECT_LT(std::stoi(match[2].str()), kNewcomerSeconds) << rated[0];
    EXPECT_EQ(match[3].str(), "0") << "the drive touched scenery: " << rated[0];
}

}  // namespace
}  // namespace game::world_tests
