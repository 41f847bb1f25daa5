// The settings screen and the consent controls in the real game, driven through the zelvora
// binary: what the player sets is stored, survives a restart and is put to work, a stored value
// the game cannot use falls back with one error line, and a withdrawn consent brings the
// consent screens back at the next start.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "support/GameDump.h"
#include "support/GameProcess.h"
#include "support/TestFolder.h"
#include "tests/game/world/PlayedGame.h"

namespace {

using testsupport::DumpActive;
using testsupport::DumpFields;
using testsupport::ReadAll;
using testsupport::ReadDump;

constexpr const char* kPanel = "/Canvas/Settings/Panel/";

struct RunResult {
    int exitCode = -1;
    std::string out;  // --print-prefs
    std::string log;
};

class SettingsHarnessTest : public testsupport::TestFolderFixture {
protected:
    SettingsHarnessTest() : TestFolderFixture("settings") {}

    // Runs the game headless on the test's one store (kept from run to run) with an input script.
    RunResult Run(const std::string& events, std::vector<std::string> args) const {
        std::ofstream(Path("script.json")) << "[" << events << "]";
        std::vector<std::string> full = {ZELVORA_BINARY, "--headless", "--seed", "7", "--data-dir", Path("data").string(),
                                         "--prefs", Path("prefs.sqlite").string(), "--input",
                                         Path("script.json").string(), "--log-file", Path("run.log").string(),
                                         "--print-prefs", "--dump", Path("dump.json").string()};
        full.insert(full.end(), args.begin(), args.end());
        RunResult result;
        const std::string out = Path("stdout.txt").string(), err = Path("stderr.txt").string();
        result.exitCode = testsupport::RunProcess(std::move(full), out, err);
        result.out = ReadAll(out);
        result.log = ReadAll(Path("run.log"));
        return result;
    }
    // Level 1 with the store of a player who has been through the garage.
    static std::vector<std::string> Level1(std::vector<std::string> more) {
        std::vector<std::string> args = {"--scene", "GamePlay", "--set", "CurrentLevel=1"};
        for (const auto& [key, value] : game::world_tests::PlayedGameKeys()) {
            args.insert(args.end(), {"--set", key + "=" + std::to_string(value)});
        }
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    static std::string Tap(double at, const std::string& path) {
        return "{\"at\": " + std::to_string(at) + ", \"tap\": \"" + path + "\"},";
    }
    static std::string Key(double at, const std::string& key, bool down) {
        return "{\"at\": " + std::to_string(at) + ", \"key\": \"" + key + "\", \"down\": " + (down ? "true" : "false") + "},";
    }
    static std::string Events(std::string events) {
        if (!events.empty() && events.back() == ',') events.pop_back();
        return events;
    }
    static long Count(const std::string& text, const std::string& part) {
        long count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
    nlohmann::json Dump() const { return ReadDump(Path("dump.json").string()); }
    static float Speed(const nlohmann::json& dump, const std::string& car) {
        const nlohmann::json& v = DumpFields(dump, car, "Rigidbody")["velocity"];
        return std::hypot(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    }
};

TEST_F(SettingsHarnessTest, WhatThePlayerSetsIsKeptAcrossARestartAndPutToWork) {
    // On the main menu's settings screen: steering up twice, camera distance down once,
    // guidance off, full screen on, and I for the gas.
    const std::string row = std::string(kPanel) + "Rows/";
    const RunResult menu = Run(Events(Tap(0.3, "/Canvas/MAINMNNU/Settings") + Tap(0.6, row + "SteeringSensitivity/Up") +
                                      Tap(0.8, row + "SteeringSensitivity/Up") + Tap(1.0, row + "CameraDistance/Down") +
                                      Tap(1.2, row + "Guidance/Down") + Tap(1.4, row + "FullScreen/Up") +
                                      Tap(1.6, std::string(kPanel) + "Controls/Gas/Key") + Key(2.0, "I", true) +
                                      Key(2.1, "I", false) + Tap(2.4, std::string(kPanel) + "Close")),
                               {"--scene", "MainMenuoz", "--seconds", "2.8"});
    ASSERT_EQ(menu.exitCode, 0) << menu.log;
    for (const char* line : {"SteeringSensitivity int 120", "CameraDistance int 95", "Guidance int 0", "FullScreen int 1",
                             "KeyGas int 7"}) {
        EXPECT_NE(menu.out.find(line), std::string::npos) << line << " in\n" << menu.out;
    }
    EXPECT_EQ(Count(menu.log, "info full screen: on"), 1) << menu.log;
    const nlohmann::json shown = Dump();
    EXPECT_EQ(DumpFields(shown, std::string(kPanel) + "Rows/SteeringSensitivity/Value", "Text")["text"], "120 %");
    EXPECT_EQ(DumpFields(shown, std::string(kPanel) + "Controls/Gas/Key/Label", "Text")["text"], "I");

    // The next start: the level's car steers and its camera follows as set, and I drives it.
    const RunResult level = Run(Events(Tap(0.5, "/Canvas/StoryPanel/Start") + Key(1.0, "I", true)),
                                Level1({"--seconds", "3"}));
    ASSERT_EQ(level.exitCode, 0) << level.log;
    const nlohmann::json driven = Dump();
    EXPECT_FLOAT_EQ(DumpFields(driven, "/Cars/Car2", "CarController")["steeringSensitivity"].get<float>(), 1.2f);
    EXPECT_FLOAT_EQ(DumpFields(driven, "/Cameras/MCam", "CarCameraRig")["distanceScale"].get<float>(), 0.95f);
    EXPECT_GT(Speed(driven, "/Cars/Car2"), 3.0f);
    EXPECT_EQ(level.log.find("full screen"), std::string::npos) << "it started in full screen already";
    // W, the gas key no more, leaves the car standing.
    const RunResult own = Run(Events(Tap(0.5, "/Canvas/StoryPanel/Start") + Key(1.0, "W", true)), Level1({"--seconds", "3"}));
    ASSERT_EQ(own.exitCode, 0) << own.log;
    EXPECT_LT(Speed(Dump(), "/Cars/Car2"), 0.5f);
}

// The pause panel opens the same screen over the paused level; a change made there is put to
// work on the car at once, and the screen closes back onto the pause panel.
TEST_F(SettingsHarnessTest, ThePausePanelOpensTheScreenAndAChangeWorksAtOnce) {
    const std::string row = std::string(kPanel) + "Rows/";
    const RunResult run = Run(Events(Tap(0.5, "/Canvas/StoryPanel/Start") + Tap(1.0, "/Canvas/Pause") +
                                     Tap(1.3, "/Canvas/PausePanel/Settings") + Tap(1.6, row + "SteeringSensitivity/Down") +
                                     Tap(1.9, std::string(kPanel) + "Close")),
                              Level1({"--seconds", "2.2", "--dump-at", "1.8=" + Path("open.json").string()}));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const nlohmann::json open = ReadDump(Path("open.json").string());
    EXPECT_TRUE(DumpActive(open, std::string(kPanel) + "Rows"));
    EXPECT_FLOAT_EQ(DumpFields(open, "/Cars/Car2", "CarController")["steeringSensitivity"].get<float>(), 0.9f);
    const nlohmann::json closed = Dump();
    EXPECT_FALSE(DumpActive(closed, std::string(kPanel) + "Rows"));
    EXPECT_TRUE(DumpActive(closed, "/Canvas/PausePanel"));
    EXPECT_NE(run.out.find("SteeringSensitivity int 90"), std::string::npos) << run.out;
}

struct StoredValueCase {
    const char* name;
    std::vector<std::string> set;
    const char* error;  // the one error line, or nullptr when the values are usable
    float steering, distance;
};

void PrintTo(const StoredValueCase& c, std::ostream* out) { *out << c.name; }

const StoredValueCase kStoredValues[] = {
    {"SteeringAboveItsRange", {"--set", "SteeringSensitivity=300"},
     "error settings: SteeringSensitivity holds 300, outside 50 to 150; using 100", 1, 1},
    {"CameraDistanceBelowItsRange", {"--set", "CameraDistance=-5"},
     "error settings: CameraDistance holds -5, outside 75 to 150; using 100", 1, 1},
    {"CameraDistanceAsText", {"--set-text", "CameraDistance=far"},
     "error settings: CameraDistance holds the text \"far\", outside 75 to 150; using 100", 1, 1},
    {"GasKeyOutOfTheKeys", {"--set", "KeyGas=99"}, "error settings: KeyGas holds 99, outside 0 to 23; using W", 1, 1},
    {"BothAtTheirLimits", {"--set", "SteeringSensitivity=50", "--set", "CameraDistance=150"}, nullptr, 0.5f, 1.5f},
};

// Each case is a run of the game of its own, so ctest spreads them.
class StoredValueHarnessTest : public SettingsHarnessTest, public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(StoredValueHarnessTest, AStoredValueTheGameCannotUseFallsBackWithOneErrorLine) {
    const StoredValueCase& c = GetParam();
    std::vector<std::string> args = c.set;
    args.insert(args.end(), {"--seconds", "1.5"});
    const RunResult run = Run(Events(Tap(0.5, "/Canvas/StoryPanel/Start")), Level1(args));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    if (c.error) {
        EXPECT_EQ(Count(run.log, c.error), 1) << run.log;
    }
    EXPECT_EQ(Count(run.log, "error settings:"), c.error ? 1 : 0) << run.log;
    const nlohmann::json dump = Dump();
    EXPECT_FLOAT_EQ(DumpFields(dump, "/Cars/Car2", "CarController")["steeringSensitivity"].get<float>(), c.steering);
    EXPECT_FLOAT_EQ(DumpFields(dump, "/Cameras/MCam", "CarCameraRig")["distanceScale"].get<float>(), c.distance);
}

INSTANTIATE_TEST_SUITE_P(Settings, StoredValueHarnessTest, ::testing::ValuesIn(kStoredValues),
                         [](const ::testing::TestParamInfo<StoredValueCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsHarnessTest, AWithdrawnConsentBringsTheConsentScreensBackAtTheNextStart) {
    struct Case {
        const char* name;
        int consentBefore;
        std::string taps;  // on the main menu
        int consentAfter;
    };
    const Case cases[] = {
        {"privacy panel, withdraw", 1,
         Tap(0.3, "/Canvas/MAINMNNU/Privacy") + Tap(0.8, "/Canvas/PrivacyPanel/Withdraw"), 0},
        {"settings screen, withdraw", 1,
         Tap(0.3, "/Canvas/MAINMNNU/Settings") + Tap(0.8, std::string(kPanel) + "Privacy/Withdraw"), 0},
        {"privacy panel, accept", 0, Tap(0.3, "/Canvas/MAINMNNU/Privacy") + Tap(0.8, "/Canvas/PrivacyPanel/Accept"), 1},
        {"settings screen, accept", 0,
         Tap(0.3, "/Canvas/MAINMNNU/Settings") + Tap(0.8, std::string(kPanel) + "Privacy/Accept"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path("prefs.sqlite"));
        const RunResult menu = Run(Events(c.taps), {"--scene", "MainMenuoz", "--seconds", "1.2", "--set",
                                                    "ConsentAd=" + std::to_string(c.consentBefore)});
        ASSERT_EQ(menu.exitCode, 0) << menu.log;
        EXPECT_NE(menu.out.find("ConsentAd int " + std::to_string(c.consentAfter)), std::string::npos) << menu.out;
        // The next start, from the first scene.
        const RunResult next = Run("", {"--seconds", "7"});
        ASSERT_EQ(next.exitCode, 0) << next.log;
        const nlohmann::json dump = Dump();
        const bool asked = c.consentAfter == 0;
        EXPECT_EQ(DumpActive(dump, "/Canvas/ConsentUntick"), asked);
        EXPECT_EQ(dump["activeScene"], asked ? "Splash" : "MainMenuoz");
    }
}

}  // namespace
