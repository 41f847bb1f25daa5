// How levels end, played through the real binary on the real gameplay scene with the controls a
// player uses: into the water, into traffic, out of time, and a replay after a win.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "support/GameDump.h"
#include "tests/game/world/WorldHarness.h"

namespace game::world_tests {
namespace {

using testsupport::DumpActive;
using testsupport::DumpFields;
using testsupport::ReadDump;

class LevelOutcomeHarnessTest : public WorldHarnessTest {
protected:
    static long Count(const std::string& log, const std::string& line) {
        const std::vector<std::string> lines = LinesStartingWith(log, line);
        return std::count(lines.begin(), lines.end(), std::string());
    }
};

// Two ways to lose level 1 with the on-screen controls. It starts on a causeway with a pond below
// it to the west: full gas with the wheels turned right for a moment takes the car down the bank
// into the water. Or wait for the traffic car coming up the far lane, then drive down the road
// with a nudge to the left into its lane: it brakes for the car, but too late.
struct LossCase {
    const char* name;
    const char* script;
    int vibrations;
};
void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }

const LossCase kLosses[] = {
    {"IntoThePond", R"([
        {"at": 0.5, "tap": "/Canvas/StoryPanel/Start"},
        {"at": 1.0, "press": "/Canvas/ControlBt/Gas"},
        {"at": 1.5, "press": "/Canvas/ControlBt/Right"},
        {"at": 2.7, "release": "/Canvas/ControlBt/Right"}])",
     0},
    {"HeadOnIntoTheTrafficCar", R"([
        {"at": 0.5, "tap": "/Canvas/StoryPanel/Start"},
        {"at": 19.0, "press": "/Canvas/ControlBt/Gas"},
        {"at": 20.0, "press": "/Canvas/ControlBt/Left"},
        {"at": 20.2, "release": "/Canvas/ControlBt/Left"}])",
     1},
};

class LevelLossHarnessTest : public LevelOutcomeHarnessTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LevelLossHarnessTest, EndsLevelOneWithTheGameOverPanel) {
    const LossCase& c = GetParam();
    const WorldRun run = Run({"--scene", "GamePlay", "--set", "CurrentLevel=1", "--input", Script("loss.json", c.script),
                              "--seconds", "30", "--dump", Path("end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json dump = ReadDump(Path("end.json").string());
    EXPECT_TRUE(dump["flags"]["gameOver"].get<bool>());
    EXPECT_FALSE(dump["flags"]["levelComplete"].get<bool>());
    EXPECT_TRUE(DumpActive(dump, "/Canvas/GameOverPanel"));
    EXPECT_TRUE(dump["audioPaused"].get<bool>());
    EXPECT_EQ(Count(run.log, "info Analytics: logLevelStarted:GP_Fail:1"), 1) << run.log;
    EXPECT_EQ(Count(run.log, "info vibrate"), c.vibrations);
    EXPECT_EQ(run.log.find("\nerror "), std::string::npos) << run.log;
}

INSTANTIATE_TEST_SUITE_P(LevelOne, LevelLossHarnessTest, ::testing::ValuesIn(kLosses),
                         [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

// Level 2 gives 200 s for the lifter; nobody touches it. The test only waits for the clock, so
// its frames are a twentieth of a second (a later --dt takes the place of Run's).
TEST_F(LevelOutcomeHarnessTest, WaitingOutLevelTwoOpensTheTimeOverPanel) {
    const std::string script = Script("wait.json", R"([{"at": 0.5, "tap": "/Canvas/StoryPanel1/Start"}])");
    const WorldRun run = Run({"--dt", "0.05", "--scene", "GamePlay", "--set", "CurrentLevel=2", "--input", script,
                              "--seconds", "203", "--dump-at", "199=" + Path("before.json").string(), "--dump",
                              Path("end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json before = ReadDump(Path("before.json").string());
    EXPECT_FALSE(before["flags"]["gameOver"].get<bool>());
    EXPECT_FALSE(DumpActive(before, "/Canvas/TimeOverPanel"));
    const nlohmann::json end = ReadDump(Path("end.json").string());
    EXPECT_TRUE(end["flags"]["gameOver"].get<bool>());
    EXPECT_TRUE(DumpActive(end, "/Canvas/TimeOverPanel"));
    EXPECT_FALSE(DumpActive(end, "/Canvas/GameOverPanel"));
    EXPECT_TRUE(end["audioPaused"].get<bool>());
    EXPECT_EQ(Count(run.log, "info Analytics: logLevelStarted:GP_TimesUP:2"), 1) << run.log;
    EXPECT_EQ(run.log.find("\nerror "), std::string::npos) << run.log;
}

// Level 2 won with the lifter slider, then replayed from the result panel: the level stages
// again from the scene as authored, while the unlock it earned stays saved.
TEST_F(LevelOutcomeHarnessTest, ReplayAfterAWinStagesTheLevelAfresh) {
    const std::string script = Script("replay.json", R"([
        {"at": 0.5, "tap": "/Canvas/StoryPanel1/Start"},
        {"at": 1.0, "slider": {"path": "/Canvas/LifterSlider", "value": 0.9}},
        {"at": 11.0, "release": "/Canvas/LifterSlider"},
        {"at": 12.0, "tap": "/Canvas/LevelCompletePanel/Replay"}])");
    const WorldRun run = Run({"--scene", "GamePlay", "--set", "CurrentLevel=2", "--set", "LevelLock=2", "--input", script,
                              "--seconds", "14", "--dump-at", "11.5=" + Path("won.json").string(), "--dump",
                              Path("end.json").string(), "--print-prefs"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json won = ReadDump(Path("won.json").string());
    EXPECT_TRUE(won["flags"]["levelComplete"].get<bool>());
    EXPECT_TRUE(DumpActive(won, "/Canvas/LevelCompletePanel"));

    const nlohmann::json end = ReadDump(Path("end.json").string());
    for (const char* flag : {"levelComplete", "gameOver", "pause"}) EXPECT_FALSE(end["flags"][flag].get<bool>()) << flag;
    EXPECT_FALSE(DumpActive(end, "/Canvas/LevelCompletePanel"));
    EXPECT_TRUE(DumpActive(end, "/Canvas/StoryPanel1"));
    const nlohmann::json& play = DumpFields(end, "/GamePlay", "PG03GamePlay");
    EXPECT_FALSE(play["levelStarted"].get<bool>());
    EXPECT_EQ(play["taskCounter"].get<int>(), 0);
    EXPECT_EQ(Count(run.log, "info Analytics: logLevelStarted:Level_Started:2"), 2) << run.log;
    EXPECT_EQ(Count(run.log, "info Analytics: logLevelStarted:GP_Success:2"), 1);
    EXPECT_NE(run.out.find("LevelLock int 3\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.log.find("\nerror "), std::string::npos) << run.log;
}

}  // namespace
}  // namespace game::world_tests
