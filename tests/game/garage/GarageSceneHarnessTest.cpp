// The real garage scene, driven through the zelvora binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/garage/SavedTime.h"
#include "tests/game/garage/GarageFixture.h"
#include "support/GameDump.h"
#include "support/GameProcess.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// The exit code starts at -1, so a result that was never filled in does not look like success. The
// dump stays a null JSON value when the dump text comes back empty.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string log;
    nlohmann::json dump;
};

using testsupport::DumpActiveSelf;
using testsupport::DumpFields;
using testsupport::ReadAll;

class GarageSceneHarnessTest : public testsupport::TestFolderFixture {
protected:
    GarageSceneHarnessTest() : TestFolderFixture("garage") {}

    // Runs the garage headless on the test's own store with an input script, in time zone `zone`.
    RunResult Run(const std::string& script, std::vector<std::string> args, const std::string& zone = "UTC") const {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the script before the game process opens it.
        std::ofstream(Path("script.json")) << script;
        // The clock start is fixed, so waits measured in hours come out the same on any day the
        // tests run.
        std::vector<std::string> full = {ZELVORA_BINARY, "--headless", "--data-dir", Path("data").string(), "--prefs",
                                         Path("prefs.sqlite").string(), "--input", Path("script.json").string(),
                                         "--log-file", Path("run.log").string(), "--print-prefs", "--dump",
                                         Path("dump.json").string(), "--clock", "2026-12-23T10:00:00"};
        full.insert(full.end(), args.begin(), args.end());
        RunResult result;
        const std::string out = Path("stdout.txt").string(), err = Path("stderr.txt").string();
        // The zone goes into the child's environment only; the test process keeps its own.
        result.exitCode = testsupport::RunProcess(std::move(full), out, err, testsupport::EnvironmentWith({"TZ=" + zone}));
        result.out = ReadAll(out);
        result.log = ReadAll(Path("run.log"));
        std::string dump = ReadAll(Path("dump.json"));
        if (!dump.empty()) result.dump = nlohmann::json::parse(dump);
        return result;
    }

    // The newline pins the end of the line but not its start: "CarLock int 1" does not match
    // "CarLock int 10", while a longer line that ends in the same text does match. A last line
    // without a newline is not found.
    static bool HasLine(const std::string& text, const std::string& line) {
        return text.find(line + "\n") != std::string::npos;
    }
};

TEST_F(GarageSceneHarnessTest, AFirstVisitOpensCarOneAndALockedCarShowsItsWait) {
    // The right arrow moves on to car 2 and Select is then pressed on it while CarLock is still 1.
    // The run goes on for 0.9 seconds after that press, and the garage must still be the active
    // scene.
    RunResult run = Run(R"([{"at": 0.5, "invoke": "VehicleSelection.RightButton"},
                            {"at": 0.6, "invoke": "VehicleSelection.SelectButton"}])",
                        {"--scene", "CarSelection", "--seconds", "1.5"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("error "), std::string::npos) << run.log;
    EXPECT_TRUE(HasLine(run.log, "debug value is:0")) << run.log;
    EXPECT_TRUE(HasLine(run.log, "info analytics: level_started_Player_1")) << run.log;
    // Preferences are printed one to a line as key, type and value. CarLock stays at 1, so
    // pressing Select on the locked car has not opened it.
    for (const char* line : {"CarLock int 1", "CurrentCar int 1", "SaveIt int 1", "CarColor1 int 1", "Tyre1 int 1",
                             "TyreColor1 int 1", "StickerColor1 int 1"}) {
        EXPECT_TRUE(HasLine(run.out, line)) << line << "\n" << run.out;
    }
    EXPECT_NE(run.out.find("SavedTime text -"), std::string::npos) << run.out;
    // Having no sticker is saved as a missing key, not as a zero.
    EXPECT_EQ(run.out.find("CurrentSticker1"), std::string::npos) << run.out;
    EXPECT_EQ(run.dump["activeScene"], "CarSelection");
    EXPECT_TRUE(DumpActiveSelf(run.dump, "/Cars/Car2"));
    EXPECT_FALSE(DumpActiveSelf(run.dump, "/Cars/Car1"));
    EXPECT_TRUE(DumpActiveSelf(run.dump, "/Canvas/CarLock"));
    EXPECT_TRUE(DumpActiveSelf(run.dump, "/Canvas/Ind"));
    EXPECT_EQ(DumpFields(run.dump, "/Canvas/Ind/IndText", "Text")["text"], "This will be unlock after 24 hours.");
    // Each comparison adds 0 or 1, so this counts the catalogue components over all the objects in
    // the dump. There must be one, and it must sit in the scene that outlives scene loads.
    int catalogues = 0;
    for (const auto& object : run.dump["objects"]) {
        for (const auto& component : object["components"]) catalogues += component["type"] == "VehicleData";
    }
    EXPECT_EQ(catalogues, 1);
    EXPECT_NE(testsupport::DumpObject(run.dump, "/VehicleData", "DontDestroyOnLoad"), nullptr);
}

// The stamp is 22 December 04:00 and the run's clock starts on 23 December at 10:00, which makes
// 30 hours: 6 more than the 24 hour wait. Both are local times, so the result has to be the same
// in either zone.
TEST_F(GarageSceneHarnessTest, ThirtyHoursAfterTheStampTheNextCarOpensInEitherZone) {
    for (const char* zone : {"UTC", "America/New_York"}) {
        SCOPED_TRACE(zone);
        // The first zone's run saves its unlock and a new stamp, so the store is removed before
        // the second. On the first pass there is no file yet, and removing a missing file is no
        // error.
        fs::remove(Path("prefs.sqlite"));
        std::string stamp;
        {
            // The stamp is encoded under the same zone the child process will run in. The block
            // ends before the run, which puts the test's own zone back.
            game::fixtures::ScopedZone scoped(zone);
            namespace st = game::savedtime;
            stamp = st::Encode(st::TicksOf({2026, 12, 22, 4, 0, 0}));
        }
        // The scene is asked for by its other name, VehicleSelection; the dump below must still
        // report CarSelection.
        RunResult run = Run("[]", {"--scene", "VehicleSelection", "--seconds", "0.5", "--set", "CarLock=1", "--set",
                                   "SaveIt=1", "--set-text", "SavedTime=" + stamp},
                            zone);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(run.dump["activeScene"], "CarSelection");
        EXPECT_TRUE(HasLine(run.out, "CarLock int 2")) << run.out;
        EXPECT_EQ(run.out.find("SavedTime text " + stamp), std::string::npos) << "a new wait starts";
        EXPECT_TRUE(DumpActiveSelf(run.dump, "/Canvas/Congrats"));
        EXPECT_EQ(DumpFields(run.dump, "/UnlockSound", "AudioSource")["isPlaying"], true);
    }
}

TEST_F(GarageSceneHarnessTest, TheMenuButtonsDressTheCarThroughTheirTaps) {
    // A second passes between opening a menu and the first tap inside it, while a further tap in
    // the same menu follows after 0.2 seconds. Tapping an entry before its panel is in place could
    // miss it.
    RunResult run = Run(R"([{"at": 0.5, "tap": "/Canvas/Content/PaintButton"},
                            {"at": 1.5, "tap": "/Canvas/Content/PaintData/Paint2"},
                            {"at": 2.0, "tap": "/Canvas/Content/StickersButton"},
                            {"at": 3.0, "tap": "/Canvas/Content/StickersData/Design6"},
                            {"at": 3.2, "tap": "/Canvas/Content/StickersData/Colour3"},
                            {"at": 3.5, "tap": "/Canvas/Content/TyresButton"},
                            {"at": 4.5, "tap": "/Canvas/Content/TyresData/Design4"},
                            {"at": 4.7, "tap": "/Canvas/Content/TyresData/Colour2"}])",
                        {"--scene", "CarSelection", "--seconds", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("error "), std::string::npos) << run.log;
    // The saved numbers are one higher than those in the button names: Paint2 saves colour 3,
    // Design6 saves sticker 7, Colour3 saves sticker colour 4, Design4 saves tyre 5 and Colour2
    // saves tyre colour 3.
    for (const char* line : {"CarColor1 int 3", "CurrentSticker1 int 7", "StickerColor1 int 4", "Tyre1 int 5",
                             "TyreColor1 int 3"}) {
        EXPECT_TRUE(HasLine(run.out, line)) << line << "\n" << run.out;
    }
    EXPECT_TRUE(DumpActiveSelf(run.dump, "/Cars/Car1/Chassis/Body/Stickers/Sticker7"));
    // The touch on the tyre buttons enabled the rig again, and it snapped to the tyre view.
    nlohmann::json rig = DumpFields(run.dump, "/FreeLook", "FreeLookCam");
    EXPECT_NEAR(rig["lookAngle"].get<double>(), 12, 1e-4);
    EXPECT_NEAR(rig["tiltAngle"].get<double>(), -15, 1e-4);
    EXPECT_EQ(run.dump["flags"]["fromTyre"], false);
}

TEST_F(GarageSceneHarnessTest, AScriptedDragOverTheGarageTurnsTheViewFromTheTyreView) {
    RunResult run = Run(R"([{"at": 0.5, "tap": "/Canvas/Content/TyresButton"},
                            {"at": 2.0, "drag": {"path": "/Canvas/Content/TouchPad", "dx": 120, "dy": 40}}])",
                        {"--scene", "CarSelection", "--seconds", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("error "), std::string::npos) << run.log;
    // The tyre view's yaw 12 and tilt -15, then 120 px right and 40 px up at 0.1 axis units a
    // pixel and 1.5 degrees a unit.
    nlohmann::json rig = DumpFields(run.dump, "/FreeLook", "FreeLookCam");
    // 120 px make 12 axis units and 18 degrees, so the yaw is 12 + 18 = 30. 40 px make 4 units and
    // 6 degrees, and an upward drag lowers the tilt: -15 - 6 = -21.
    EXPECT_NEAR(rig["lookAngle"].get<double>(), 30, 1e-3);
    EXPECT_NEAR(rig["tiltAngle"].get<double>(), -21, 1e-3);
}

// The same tap is run twice for different lengths. At 12 seconds the bar is full but the garage is
// still loaded; by 16 seconds the gameplay scene has taken over. Changing the showcase or loading
// times can move either moment past its check.
TEST_F(GarageSceneHarnessTest, SelectingCarOneShowsTheShowcaseTheBarAndThenLoadsTheGameplay) {
    RunResult early = Run(R"([{"at": 0.5, "tap": "/Canvas/Content/Select"}])",
                          {"--scene", "CarSelection", "--seconds", "12"});
    ASSERT_EQ(early.exitCode, 0) << early.log;
    EXPECT_TRUE(DumpActiveSelf(early.dump, "/Cars/Car1/RotateCam"));
    EXPECT_FALSE(DumpActiveSelf(early.dump, "/Canvas/Content"));
    EXPECT_TRUE(DumpActiveSelf(early.dump, "/Canvas/Loading"));
    EXPECT_EQ(DumpFields(early.dump, "/Canvas/Loading/LoadText", "Text")["text"], "100%");
    // The garage's placements: the interstitial as it opens, its icon, then the big
    // banner over the loading panel, which takes the icon away.
    for (const char* line : {"info ads: show interstitial 2", "info ads: show icon 2", "info ads: show banner 3"}) {
        EXPECT_TRUE(HasLine(early.log, line)) << line << "\n" << early.log;
    }
    EXPECT_LT(early.log.find("info ads: show banner 3"), early.log.find("info ads: hide icon 2"));
    // Without this the second run would start from the choices saved by the first, not from a
    // first visit.
    fs::remove(Path("prefs.sqlite"));
    RunResult late = Run(R"([{"at": 0.5, "tap": "/Canvas/Content/Select"}])",
                         {"--scene", "CarSelection", "--seconds", "16"});
    ASSERT_EQ(late.exitCode, 0) << late.log;
    EXPECT_EQ(late.dump["activeScene"], "GamePlay");
    EXPECT_TRUE(HasLine(late.out, "CurrentCar int 1")) << late.out;
}

}  // namespace
