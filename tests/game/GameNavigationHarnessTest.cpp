// The real screens driven without a pointer: the keyboard alone, and a game controller alone,
// from the main menu through the level selection and the garage into level 1, its pause panel
// and back to driving.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameDump.h"
#include "support/GameProcess.h"
#include "support/TestFolder.h"

namespace {

using testsupport::DumpActive;
using testsupport::ReadAll;

// One way of playing: the script events of each step, at a time.
struct Device {
    const char* name;
    std::string (*press)(double at);  // the main action (submit)
    std::string (*left)(double at);
    std::string (*pause)(double at);
    std::string (*back)(double at);
};

std::string Key(double at, const char* key) {
    const std::string t = std::to_string(at), up = std::to_string(at + 0.1);
    return "{\"at\": " + t + ", \"key\": \"" + key + "\", \"down\": true}, {\"at\": " + up + ", \"key\": \"" + key +
           "\", \"down\": false}";
}
std::string Pad(double at, const char* button) {
    const std::string t = std::to_string(at), up = std::to_string(at + 0.1);
    return "{\"at\": " + t + ", \"pad\": \"" + button + "\", \"down\": true}, {\"at\": " + up + ", \"pad\": \"" +
           button + "\", \"down\": false}";
}
std::string StickLeft(double at) {
    const std::string t = std::to_string(at), back = std::to_string(at + 0.1);
    return "{\"at\": " + t + ", \"stick\": {\"axis\": \"leftx\", \"value\": -1}}, {\"at\": " + back +
           ", \"stick\": {\"axis\": \"leftx\", \"value\": 0}}";
}

const Device kDevices[] = {
    {"Keyboard", [](double at) { return Key(at, "Return"); }, [](double at) { return Key(at, "Left"); },
     [](double at) { return Key(at, "Escape"); }, [](double at) { return Key(at, "Escape"); }},
    {"Controller", [](double at) { return Pad(at, "a"); }, StickLeft, [](double at) { return Pad(at, "start"); },
     [](double at) { return Pad(at, "b"); }},
    // Start pauses and resumes, as a pause key does.
    {"ControllerStart", [](double at) { return Pad(at, "a"); }, [](double at) { return Pad(at, "dpleft"); },
     [](double at) { return Pad(at, "start"); }, [](double at) { return Pad(at, "start"); }},
};

class GameNavigationHarnessTest : public testsupport::TestFolderFixture, public ::testing::WithParamInterface<Device> {
protected:
    GameNavigationHarnessTest() : TestFolderFixture("navigation") {}

    nlohmann::json Dump(int at) const { return testsupport::ReadDump(Path("at" + std::to_string(at) + ".json").string()); }
};

TEST_P(GameNavigationHarnessTest, MenusGarageLevelAndPauseWithoutAPointer) {
    const Device& device = GetParam();
    // Level 3 is the highest open one, so the level selection's focus starts there and two
    // steps left reach level 1, which goes through the garage.
    const std::vector<std::string> events = {
        device.press(1),                          // main menu: PLAY
        device.left(4), device.left(4.5),         // level selection: 3 -> 2 -> 1
        device.press(5),                          // level 1: loading, then the garage
        device.press(18),                         // garage: SELECT, then loading into the level
        device.press(36),                         // briefing: START
        device.pause(38),                         // pause
        device.back(40),                          // resume
    };
    std::string script = "[";
    for (std::size_t i = 0; i < events.size(); ++i) script += (i ? ", " : "") + events[i];
    std::ofstream(Path("script.json")) << script << "]";

    std::vector<std::string> args = {ZELVORA_BINARY, "--headless", "--data-dir", Path("data").string(), "--prefs",
                                     Path("prefs.sqlite").string(), "--set", "LevelLock=3", "--scene", "MainMenuoz",
                                     "--input", Path("script.json").string(), "--log-file", Path("run.log").string(),
                                     "--seconds", "41", "--print-prefs"};
    const int stops[] = {3, 17, 35, 37, 39, 41};
    for (int at : stops) {
        args.push_back("--dump-at");
        args.push_back(std::to_string(at) + "=" + Path("at" + std::to_string(at) + ".json").string());
    }
    const std::string out = Path("stdout.txt").string();
    ASSERT_EQ(testsupport::RunProcess(args, out, Path("stderr.txt").string()), 0);
    const std::string log = ReadAll(Path("run.log"));
    EXPECT_EQ(log.find("error "), std::string::npos) << log;
    EXPECT_NE(ReadAll(out).find("CurrentLevel int 1\n"), std::string::npos) << ReadAll(out);

    EXPECT_EQ(Dump(3)["activeScene"], "LevelSelectionoz");
    EXPECT_EQ(Dump(17)["activeScene"], "CarSelection");
    const nlohmann::json briefing = Dump(35);
    EXPECT_EQ(briefing["activeScene"], "GamePlay");
    EXPECT_TRUE(DumpActive(briefing, "/Canvas/StoryPanel"));
    const nlohmann::json driving = Dump(37);
    EXPECT_FALSE(DumpActive(driving, "/Canvas/StoryPanel"));
    EXPECT_FALSE(driving["flags"]["pause"].get<bool>());
    const nlohmann::json paused = Dump(39);
    EXPECT_TRUE(paused["flags"]["pause"].get<bool>());
    EXPECT_TRUE(DumpActive(paused, "/Canvas/PausePanel"));
    EXPECT_EQ(paused["timeScale"], 0);
    // Back resumes, and the same key or button does not pause again through the pause control.
    const nlohmann::json resumed = Dump(41);
    EXPECT_FALSE(resumed["flags"]["pause"].get<bool>());
    EXPECT_FALSE(DumpActive(resumed, "/Canvas/PausePanel"));
    EXPECT_EQ(resumed["timeScale"], 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, GameNavigationHarnessTest, ::testing::ValuesIn(kDevices),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
