// The real main menu and level selection scenes, driven through the zelvora binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameDump.h"
#include "support/GameProcess.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// What one finished run leaves behind: out is standard output, which includes the printed
// preferences, and log is the text of the log file. The exit code starts at -1 so that an unfilled
// result cannot pass for success.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string log;
};

using testsupport::DumpActiveSelf;
using testsupport::DumpComponent;
using testsupport::ReadAll;

// Both prefixes end in a slash, so a child's name can be appended directly: kMenu + "Play" gives
// /Canvas/MAINMNNU/Play.
constexpr const char* kMenu = "/Canvas/MAINMNNU/";
constexpr const char* kLevels = "/Canvas/LevelSelection/ScrollView/Content/";

// Each test writes timed taps to a script, runs the whole game as a child process and afterwards
// judges it by its exit code, log, printed preferences and JSON dumps. Nothing can be asked of the
// game while it runs, so a state in the middle of a run must be captured with --dump-at.
class MenuScenesHarnessTest : public testsupport::TestFolderFixture {
protected:
    MenuScenesHarnessTest() : TestFolderFixture("menus") {}

    // Runs the game headless on a fresh store in the test's folder with an input script;
    // `environment` adds NAME=VALUE entries to the child's environment.
    RunResult Run(const std::string& script, std::vector<std::string> args,
                  const std::vector<std::string>& environment = {}) const {
        // The stream is a temporary that closes at the end of this statement, so the script is
        // completely written before the child process opens it.
        std::ofstream(Path("script.json")) << script;
        // The file names are the same for every call, so a test that runs the game several times
        // must read a dump before the next run replaces it. The caller's arguments are added after
        // these.
        std::vector<std::string> full = {ZELVORA_BINARY, "--headless", "--data-dir", Path("data").string(),
                                         "--prefs", Path("prefs.sqlite").string(), "--input",
                                         Path("script.json").string(), "--log-file", Path("run.log").string(),
                                         "--print-prefs", "--dump", Path("dump.json").string()};
        full.insert(full.end(), args.begin(), args.end());
        RunResult result;
        const std::string out = Path("stdout.txt").string(), err = Path("stderr.txt").string();
        result.exitCode = testsupport::RunProcess(std::move(full), out, err, testsupport::EnvironmentWith(environment));
        result.out = ReadAll(out);
        result.log = ReadAll(Path("run.log"));
        return result;
    }

    // Parsing throws on text that is not JSON. The tests therefore assert the exit code first,
    // which reports a failed run together with its log.
    nlohmann::json Dump(const std::string& name = "dump.json") const {
        return nlohmann::json::parse(ReadAll(Path(name)));
    }
    // The time is written with six decimals, so Tap(0.5, "/A") gives {"at": 0.500000, "tap":
    // "/A"}. The path is inserted without escaping and must not contain quotes or backslashes.
    static std::string Tap(double at, const std::string& path) {
        return "{\"at\": " + std::to_string(at) + ", \"tap\": \"" + path + "\"}";
    }
    static std::string Script(const std::vector<std::string>& events) {
        std::string script = "[";
        // The separator goes in front of every event except the first. An empty list gives "[]",
        // which is still valid JSON.
        for (std::size_t i = 0; i < events.size(); ++i) script += (i ? ", " : "") + events[i];
        return script + "]";
    }
    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t count = 0;
        // The search goes on one character after the last match, so overlapping matches count too:
        // "aa" is found twice in "aaa".
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
};

TEST_F(MenuScenesHarnessTest, PlayGoesToTheLevelSelectionWhichOpensTheFirstLevelOnAFreshStore) {
    RunResult run = Run(Script({Tap(0.5, std::string(kMenu) + "Play")}), {"--scene", "MainMenuoz", "--seconds", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("error "), std::string::npos) << run.log;
    const std::size_t play = run.log.find("info analytics: level_started_Play _\n");
    // The line break at the end is part of the search, so Level_1 cannot be mistaken for Level_10.
    const std::size_t select = run.log.find("info analytics: level_started_Select_Level_1\n");
    // Both positions must be real before they are used. The first one cuts out the menu's part of
    // the log and is also where the later search begins.
    ASSERT_NE(play, std::string::npos) << run.log;
    ASSERT_NE(select, std::string::npos) << run.log;
    EXPECT_LT(play, select);
    // The scenes' ad triggers reach their facades: the menu's five icons and, on a first visit,
    // its banner without an interstitial; the selection's interstitial after the tap.
    const std::string menuPart = run.log.substr(0, play);
    EXPECT_EQ(Count(menuPart, "info VarloIconAd OnEnable\n"), 5u) << menuPart;
    EXPECT_NE(menuPart.find("info ads: show banner 0\n"), std::string::npos) << menuPart;
    EXPECT_EQ(menuPart.find("show interstitial"), std::string::npos) << menuPart;
    // Starting at the tap leaves out anything the menu logged earlier, so the interstitial must
    // belong to what follows it.
    EXPECT_NE(run.log.find("info ads: show interstitial 0\n", play), std::string::npos) << run.log;
    EXPECT_NE(run.out.find("CurrentLevel int 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("LevelLock int 1\n"), std::string::npos) << run.out;
    nlohmann::json dump = Dump();
    EXPECT_EQ(dump["activeScene"], "LevelSelectionoz");
    // The stored LevelLock of 1 opens the first level only, so the lock picture is gone there and
    // still shown on the second.
    EXPECT_FALSE(DumpActiveSelf(dump, std::string(kLevels) + "Level1/Lock"));
    EXPECT_TRUE(DumpActiveSelf(dump, std::string(kLevels) + "Level2/Lock"));
}

TEST_F(MenuScenesHarnessTest, QuitAsksFirstAndConfirmingEndsTheRun) {
    // The dialog is opened at 0.5 s, photographed by the dump at 0.75 s and refused at 1.0 s. It
    // is opened again at 1.5 s and confirmed at 2.0 s, so the second Quit also proves that
    // refusing brought the menu back.
    RunResult run = Run(Script({Tap(0.5, std::string(kMenu) + "Quit"), Tap(1.0, "/Canvas/ExitPanel/No"),
                                Tap(1.5, std::string(kMenu) + "Quit"), Tap(2.0, "/Canvas/ExitPanel/Yes")}),
                        {"--scene", "MainMenuoz", "--seconds", "10", "--dump-at", "0.75=" + Path("asked.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    nlohmann::json asked = Dump("asked.json");
    EXPECT_TRUE(DumpActiveSelf(asked, "/Canvas/ExitPanel"));
    EXPECT_FALSE(DumpActiveSelf(asked, "/Canvas/MAINMNNU"));
    EXPECT_FALSE(DumpActiveSelf(asked, "/Canvas/AdIcons/AdIcon1"));
    EXPECT_NE(run.log.find("info analytics: level_started_Exit_No_\n"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("info quit\n"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("info analytics: level_started_Exit_Yes_\n"), std::string::npos) << run.log;
    // The run was allowed ten seconds. A final time below 2.1 s shows that the confirmation at 2.0
    // s ended it and not the limit.
    EXPECT_LT(Dump()["unscaledTime"].get<double>(), 2.1) << "quitting ends the run";
}

TEST_F(MenuScenesHarnessTest, PanelsOfTheMenuOpenAndCloseFromTheirButtons) {
    // Each dump lies between two taps: 0.75 s shows the panel open, 1.25 s shows it closed, and
    // the final dump at 2 s shows the privacy panel opened at 1.5 s.
    RunResult run = Run(Script({Tap(0.5, std::string(kMenu) + "MoreAppsButton"),
                                Tap(1.0, "/Canvas/MoreAppsPanel/Close"), Tap(1.5, std::string(kMenu) + "Privacy")}),
                        {"--scene", "MainMenuoz", "--seconds", "2", "--dump-at", "0.75=" + Path("more.json").string(),
                         "--dump-at", "1.25=" + Path("closed.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("error "), std::string::npos) << run.log;
    nlohmann::json more = Dump("more.json");
    EXPECT_TRUE(DumpActiveSelf(more, "/Canvas/MoreAppsPanel"));
    EXPECT_FALSE(DumpActiveSelf(more, std::string(kMenu) + "Play"));
    EXPECT_FALSE(DumpActiveSelf(more, "/Canvas/AdIcons/AdIcon5"));
    nlohmann::json closed = Dump("closed.json");
    EXPECT_FALSE(DumpActiveSelf(closed, "/Canvas/MoreAppsPanel"));
    EXPECT_TRUE(DumpActiveSelf(closed, std::string(kMenu) + "Play"));
    EXPECT_FALSE(DumpActiveSelf(closed, "/Canvas/AdIcons/AdIcon1")) << "the icons stay hidden";
    nlohmann::json privacy = Dump();
    EXPECT_TRUE(DumpActiveSelf(privacy, "/Canvas/PrivacyPanel"));
    EXPECT_FALSE(DumpActiveSelf(privacy, "/Canvas/AdIcons/AdIcon5"));
    const nlohmann::json* music = DumpComponent(privacy, "/BgSound", "AudioSource");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ((*music)["fields"]["volume"].get<double>(), 1.0) << "the menu turns its music up";
}

TEST_F(MenuScenesHarnessTest, ThePrivacyPanelShowsTheDecipheredPolicyAndTheSplashPicture) {
    RunResult run = Run(Script({Tap(0.5, std::string(kMenu) + "Privacy")}), {"--scene", "MainMenuoz", "--seconds", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("error "), std::string::npos) << run.log;
    // This text is searched for separately, so it is found whatever level its line was logged at.
    EXPECT_EQ(run.log.find("filenotfound"), std::string::npos) << run.log;
    nlohmann::json dump = Dump();
    const nlohmann::json* label =
        DumpComponent(dump, "/Canvas/PrivacyPanel/ScrollView/Content/PrivacyText", "Text");
    ASSERT_NE(label, nullptr);
    const std::string policy = ReadAll(fs::path(ZELVORA_TEST_FIXTURES) / "../../tools/privacy/PrivacyPolicy.txt");
    // Without this check, a policy file that read as empty would match an empty label and the
    // comparison would prove nothing.
    ASSERT_FALSE(policy.empty());
    EXPECT_EQ((*label)["fields"]["text"].get<std::string>(), policy);
    const nlohmann::json* splash = DumpComponent(dump, "/Canvas/PrivacyPanel/Splash", "Image");
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE((*splash)["enabled"].get<bool>());
    // Only the file name is searched for, so the sprite field may hold a longer path around it.
    EXPECT_NE((*splash)["fields"]["sprite"].get<std::string>().find("UserSplash.jpg"), std::string::npos)
        << (*splash)["fields"]["sprite"];
}

TEST_F(MenuScenesHarnessTest, TheSpinButtonOpensTheRewardWheel) {
    RunResult run = Run(Script({Tap(0.5, std::string(kMenu) + "RewardWheel")}),
                        {"--scene", "MainMenuoz", "--seconds", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(Dump()["activeScene"], "RewardWheel") << run.log;
}

TEST_F(MenuScenesHarnessTest, RateAndMoreGamesOpenTheStorePagesOfTheSettings) {
    // Only the game page is set through the environment. The developer page must then come from
    // its default, so one run covers both sources.
    RunResult run = Run(Script({Tap(0.5, std::string(kMenu) + "Rate"), Tap(1.0, std::string(kMenu) + "MoreGames")}),
                        {"--scene", "MainMenuoz", "--seconds", "1.5"},
                        {"ZELVORA_GAME_STORE_URL=market://details?id=com.example.game"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // The two log lines are searched as one text, which demands that the second follows directly
    // after the first. Its double space and the space before the line break are part of the match.
    EXPECT_NE(run.log.find("info open address: market://details?id=com.example.game\ninfo level  Rate \n"),
              std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("info open address: https://play.google.com/store/apps/developer?id=Zelvora+Games\n"),
              std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("info analytics: level_started_More _\n"), std::string::npos) << run.log;
}

TEST_F(MenuScenesHarnessTest, ShareNamesItsPictureAfterTheLocalClockInEveryZone) {
    struct Case {
        const char* zone;
        const char* clock;
        const char* name;
    };
    // The first row needs zeros in front of 9, 5 and 7, and the second an hour above 12. Both also
    // tell local time from UTC: Berlin is one hour ahead in early March, so UTC would give
    // 08:05:07, and 21:30 in New York is already 02:30 on 4 March in UTC.
    const Case cases[] = {{"TZ=Europe/Berlin", "2026-03-03T09:05:07", "2026-03-03-090507.png"},
                          {"TZ=America/New_York", "2026-03-03T21:30:00", "2026-03-03-213000.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        RunResult run = Run(Script({Tap(0.5, std::string(kMenu) + "Share")}),
                            {"--scene", "MainMenuoz", "--frames", "40", "--clock", c.clock}, {c.zone});
        ASSERT_EQ(run.exitCode, 0) << run.log;
        // Half a second into the run.
        std::string name(c.name);
        // The tap comes half a second after the given clock time, so the name still carries the
        // same second; the fraction does not appear in it.
        EXPECT_NE(run.log.find("debug " + Path("data").string() + "/" + name + "\n"), std::string::npos) << run.log;
        // The pattern expects a backslash followed by the letter n, not a real line break, so the
        // whole share text stands on one line of the log. The count of one also rules out a second
        // share from a single tap.
        EXPECT_EQ(Count(run.log, "debug android: startActivity action=android.intent.action.SEND type=text/plain "
                                 "extra android.intent.extra.TEXT=\"Zelvora Download the game on play store at \\n "
                                 "https://play.google.com/store/apps/details?id=com.zelvora.parking\"\n"),
                  1u)
            << run.log;
    }
}

TEST_F(MenuScenesHarnessTest, ARefusedShareIsLoggedAndTheButtonStillWorks) {
    // The environment entry makes each startActivity call fail. Two taps must leave two failure
    // lines, which proves that the first failure did not disable the button.
    RunResult run = Run(Script({Tap(0.5, std::string(kMenu) + "Share"), Tap(1.0, std::string(kMenu) + "Share")}),
                        {"--scene", "MainMenuoz", "--seconds", "1.5"}, {"ZELVORA_ANDROID_FAIL=startActivity"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(Count(run.log, "android: startActivity failed"), 2u) << run.log;
    // A share that goes through logs this text, as the test above expects, so none may appear
    // here.
    EXPECT_EQ(Count(run.log, "debug android: startActivity action="), 0u) << run.log;
}

TEST_F(MenuScenesHarnessTest, AChosenLevelLoadsItsSceneAfterTheLoadingBar) {
    struct Case {
        const char* levelLock;
        std::vector<int> taps;  // 0.5 s apart, after the fly-in
        int accepted;           // the tap that is taken
        const char* currentLevel;
        const char* scene;
    };
    // With LevelLock=3 the tap on level 4 at 5.0 s is ignored, level 3 at 5.5 s is taken, and
    // level 2 at 6.0 s comes too late. With LevelLock=2 the first tap already counts and the one
    // on level 1 must change nothing.
    const Case cases[] = {{"LevelLock=3", {4, 3, 2}, 1, "CurrentLevel int 3\n", "CarSelection"},
                          {"LevelLock=2", {2, 1}, 0, "CurrentLevel int 2\n", "GamePlay"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelLock);
        std::vector<std::string> events;
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            events.push_back(Tap(5.0 + 0.5 * static_cast<double>(i), std::string(kLevels) + "Level" +
                                                                         std::to_string(c.taps[i])));
        }
        // The first run stops just before the load (10 s after the accepted tap), so its log
        // holds the level selection alone; the second goes on into the next scene.
        const double loadAt = 5.0 + 0.5 * c.accepted + 10.0;
        // For the first row loadAt is 5.0 + 0.5 + 10.0 = 15.5, so the runs last 15 s and 17 s. For
        // the second it is 15, giving 14.5 s and 16.5 s.
        for (double seconds : {loadAt - 0.5, loadAt + 1.5}) {
            SCOPED_TRACE(seconds);
            RunResult run = Run(Script(events),
                                {"--scene", "LevelSelectionoz", "--set", c.levelLock, "--seconds", std::to_string(seconds)});
            ASSERT_EQ(run.exitCode, 0) << run.log;
            EXPECT_NE(run.out.find(c.currentLevel), std::string::npos) << run.out;
            nlohmann::json dump = Dump();
            if (seconds < loadAt) {
                EXPECT_EQ(run.log.find("error "), std::string::npos) << run.log;
                EXPECT_EQ(dump["activeScene"], "LevelSelectionoz");
                EXPECT_TRUE(DumpActiveSelf(dump, "/Canvas/Loading"));
                EXPECT_FALSE(DumpActiveSelf(dump, "/Canvas/LevelSelection"));
                const nlohmann::json* percent = DumpComponent(dump, "/Canvas/Loading/Percent", "Text");
                ASSERT_NE(percent, nullptr);
                // The text is already full half a second before the scene changes, so the player
                // sees a finished bar before the switch.
                EXPECT_EQ((*percent)["fields"]["text"], "100%");
            } else {
                EXPECT_EQ(dump["activeScene"], c.scene);
            }
        }
    }
}

TEST_F(MenuScenesHarnessTest, TheListOpensOnThePageOfTheCurrentLevelAndBackReturnsToTheMenu) {
    // CurrentLevel lies above LevelLock here, so a list placed by the highest open level would
    // land elsewhere than one placed by the current level.
    RunResult run = Run(Script({Tap(1.0, "/Canvas/LevelSelection/Back")}),
                        {"--scene", "LevelSelection", "--set", "CurrentLevel=10", "--set", "LevelLock=7", "--seconds",
                         "1.5", "--dump-at", "0.5=" + Path("page.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const nlohmann::json page = Dump("page.json");  // kept: the loop walks inside it
    int contents = 0;
    for (const auto& object : page["objects"]) {
        if (object["path"] != "/Canvas/LevelSelection/ScrollView/Content") continue;
        ++contents;
        EXPECT_EQ(object["localPosition"][0].get<double>(), -2750.0);
    }
    // The position is checked only inside the loop, so a path that matched nothing would pass
    // unnoticed. Exactly one match makes the check count.
    EXPECT_EQ(contents, 1);
    EXPECT_NE(run.log.find("info analytics: level_started_Level_Back_\n"), std::string::npos) << run.log;
    EXPECT_EQ(Dump()["activeScene"], "MainMenuoz");
}

TEST_F(MenuScenesHarnessTest, BackWhileALevelLoadsReturnsToTheMenuAndTheLoadNeverComes) {
    // Level 1 is chosen at 5 s, so its scene would load 10 s later; back is tapped during the bar.
    RunResult run = Run(Script({Tap(5.0, std::string(kLevels) + "Level1"), Tap(8.0, "/Canvas/Loading/Back")}),
                        {"--scene", "LevelSelectionoz", "--seconds", "17", "--dump-at",
                         "7.5=" + Path("loading.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("error "), std::string::npos) << run.log;
    const nlohmann::json loading = Dump("loading.json");
    EXPECT_FALSE(DumpActiveSelf(loading, "/Canvas/LevelSelection"));
    EXPECT_TRUE(DumpActiveSelf(loading, "/Canvas/Loading"));
    EXPECT_NE(run.log.find("info analytics: level_started_Level_Back_\n"), std::string::npos) << run.log;
    // The choice was stored when the level was tapped, and going back does not undo it.
    EXPECT_NE(run.out.find("CurrentLevel int 1\n"), std::string::npos) << run.out;
    EXPECT_EQ(Dump()["activeScene"], "MainMenuoz");
    // The search text stops before the level number, so a selection of any level would be counted
    // and only the one tap may appear.
    EXPECT_EQ(Count(run.log, "info analytics: level_started_Select_Level_"), 1u) << run.log;
}

}  // namespace
