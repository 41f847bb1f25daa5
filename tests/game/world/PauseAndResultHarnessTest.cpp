// Pausing and the result panels, played through the real binary with the controls a player
// uses: a pause hands the car back moving as it was, and once a result panel is open nothing
// behind it reacts and the level keeps its one outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "support/GameDump.h"
#include "tests/game/world/WorldHarness.h"

namespace game::world_tests {
namespace {

using testsupport::DumpActive;
using testsupport::DumpFields;
using testsupport::DumpObject;
using testsupport::ReadDump;

class PauseAndResultHarnessTest : public WorldHarnessTest {
protected:
    static long Count(const std::string& log, const std::string& line) {
        const std::vector<std::string> lines = LinesStartingWith(log, line);
        return std::count(lines.begin(), lines.end(), std::string());
    }
    static float Speed(const nlohmann::json& dump, const std::string& car) {
        const nlohmann::json& v = DumpFields(dump, car, "Rigidbody")["velocity"];
        return std::hypot(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    }
};

// Level 1's car at full gas down the causeway: the pause comes as the gas is let go, the
// resume a few seconds later; a moment after it the car still rolls at about its old speed.
TEST_F(PauseAndResultHarnessTest, ResumeHandsBackTheSpeedTheCarHadWhenPaused) {
    const std::string script = Script("pause.json", R"([
        {"at": 0.5, "tap": "/Canvas/StoryPanel/Start"},
        {"at": 1.0, "press": "/Canvas/ControlBt/Gas"},
        {"at": 3.5, "release": "/Canvas/ControlBt/Gas"},
        {"at": 3.5, "tap": "/Canvas/Pause"},
        {"at": 6.0, "tap": "/Canvas/PausePanel/Resume"}])");
    const WorldRun run = Run({"--scene", "GamePlay", "--set", "CurrentLevel=1", "--input", script, "--seconds", "6.2",
                              "--dump-at", "3.45=" + Path("before.json").string(), "--dump", Path("after.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const float before = Speed(ReadDump(Path("before.json").string()), "/Cars/Car2");
    const nlohmann::json after = ReadDump(Path("after.json").string());
    ASSERT_GT(before, 5.0f) << "the car never got going";
    EXPECT_NEAR(Speed(after, "/Cars/Car2"), before, 1.5f);
    EXPECT_FALSE(after["flags"]["pause"].get<bool>());
    EXPECT_FALSE(DumpActive(after, "/Canvas/PausePanel"));
    EXPECT_EQ(Count(run.log, "info Analytics: logLevelStarted:GP_Pause:1"), 1) << run.log;
    EXPECT_EQ(run.log.find("\nerror "), std::string::npos) << run.log;
}

// After the result panel opens, the player taps what was left on screen behind it.
struct BehindCase {
    const char* name;
    int level;
    const char* script;
    float seconds;
    const char* panel;    // the result panel that stays open
    const char* outcome;  // its analytics line, sent once
};
void PrintTo(const BehindCase& c, std::ostream* out) { *out << c.name; }

const BehindCase kBehind[] = {
    // Down the bank into the pond, then the pause button.
    {"PauseOnTheGameOverPanel", 1, R"([
        {"at": 0.5, "tap": "/Canvas/StoryPanel/Start"},
        {"at": 1.0, "press": "/Canvas/ControlBt/Gas"},
        {"at": 1.5, "press": "/Canvas/ControlBt/Right"},
        {"at": 2.7, "release": "/Canvas/ControlBt/Right"},
        {"at": 8.0, "tap": "/Canvas/Pause"}])",
     10, "/Canvas/GameOverPanel", "info Analytics: logLevelStarted:GP_Fail:1"},
    // The lifter carries level 2's car to its target; on the level-complete panel the car-switch
    // button and the pause button, and then a long wait with the car in the bay.
    {"CarSwitchAndPauseOnTheLevelCompletePanel", 2, R"([
        {"at": 0.5, "tap": "/Canvas/StoryPanel1/Start"},
        {"at": 1.0, "slider": {"path": "/Canvas/LifterSlider", "value": 0.9}},
        {"at": 11.0, "release": "/Canvas/LifterSlider"},
        {"at": 12.0, "tap": "/Canvas/CarSwitchButton"},
        {"at": 13.0, "tap": "/Canvas/Pause"},
        {"at": 14.0, "tap": "/Canvas/CarSwitchButton"}])",
     30, "/Canvas/LevelCompletePanel", "info Analytics: logLevelStarted:GP_Success:2"},
};

class ResultPanelHarnessTest : public PauseAndResultHarnessTest, public ::testing::WithParamInterface<BehindCase> {};

TEST_P(ResultPanelHarnessTest, NothingBehindTheResultPanelReacts) {
    const BehindCase& c = GetParam();
    const WorldRun run = Run({"--scene", "GamePlay", "--set", "CurrentLevel=" + std::to_string(c.level), "--input",
                              Script("behind.json", c.script), "--seconds", std::to_string(c.seconds), "--dump",
                              Path("end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json dump = ReadDump(Path("end.json").string());
    EXPECT_TRUE(DumpActive(dump, c.panel));
    EXPECT_FALSE(DumpActive(dump, "/Canvas/PausePanel"));
    EXPECT_FALSE(dump["flags"]["pause"].get<bool>());
    EXPECT_EQ(dump["timeScale"].get<float>(), 1.0f);
    EXPECT_FALSE(DumpActive(dump, "/Canvas/ParkingBar"));
    const nlohmann::json* controls = DumpObject(dump, "/Canvas/ControlBt");
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ((*controls)["localScale"], nlohmann::json::array({0, 0, 0})) << "the driving controls came back";
    EXPECT_FALSE(DumpFields(dump, "/GamePlay", "PG03GamePlay")["carControllesOn"].get<bool>() && c.level == 2);
    EXPECT_EQ(Count(run.log, c.outcome), 1) << run.log;
    EXPECT_EQ(Count(run.log, "info Analytics: logLevelStarted:GP_Pause:" + std::to_string(c.level)), 0) << run.log;
    EXPECT_EQ(run.log.find("\ndebug Sucess"), std::string::npos) << "the parking bar filled behind the panel";
    EXPECT_EQ(run.log.find("\nerror "), std::string::npos) << run.log;
}

INSTANTIATE_TEST_SUITE_P(Levels, ResultPanelHarnessTest, ::testing::ValuesIn(kBehind),
                         [](const ::testing::TestParamInfo<BehindCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::world_tests
