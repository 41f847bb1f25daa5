/*
 * Drives the main menu by calling its button methods by name on small fixture scenes, then checks
 * active flags, captured log lines and the active scene. Scene switches take effect only when a
 * frame is run, so tests look both before and after RunFrames where that matters. Tests that count
 * or compare log lines clear them after Open, which keeps the messages of loading out of the
 * result. The last two tests need no engine and check how store addresses are accepted and read
 * from the environment.
 */
#include "game/menus/MainMenu_OZ.h"

#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/menus/SceneButton.h"
#include "game/menus/StoreLinks.h"
#include "tests/game/menus/MenusFixture.h"

namespace game {
namespace {

class MainMenuTest : public fixtures::MenusFixture {
protected:
    // Loading replaces the current scene, so a test may call this again to start from an untouched
    // menu.
    void Open(const char* scene = "menu.json") {
        Load(scene);
        RunFrames(1);
    }
    static MainMenu_OZ& Menu() { return Component<MainMenu_OZ>("/Menu"); }
    // The six icons' active flags as a text of 1s and 0s.
    static std::string Icons() {
        std::string shown;
        for (int i = 1; i <= 6; ++i) shown += Active("/Icons/A" + std::to_string(i)) ? '1' : '0';
        return shown;
    }
};

TEST_F(MainMenuTest, StartLetsTimeRunLiftsTheAudioPauseAndTurnsTheMusicUp) {
    // Time and audio are stopped before the scene loads, so the values checked below can only come
    // from the menu's own start.
    engine::Time::SetTimeScale(0);
    engine::AudioSystem::Get().SetPaused(true);
    Open();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioSystem::Get().paused());
    EXPECT_EQ(Component<engine::AudioSource>("/BgSound").volume, 1.0f);
}

TEST_F(MainMenuTest, WithoutMenuMusicTheMenuStartsSilentlyWithoutError) {
    Open("menu_silent.json");
    EXPECT_TRUE(Lines("error ").empty());
    // This scene's source has another path than /BgSound. Its volume must still read 0.25 and not
    // the 1.0 the menu gives to its own music.
    EXPECT_EQ(Component<engine::AudioSource>("/Music").volume, 0.25f);
}

TEST_F(MainMenuTest, EachPanelHidesAndRestoresWhatItCovers) {
    // One row is a list of calls made in order on a fresh menu, followed by the state expected
    // after the last call. Objects not named in the map are not checked, but the icons and the
    // events are compared in full.
    struct Case {
        std::vector<const char*> calls;
        std::map<std::string, bool> shown;  // object path -> active
        const char* icons;
        std::vector<std::string> events;
    };
    // The prefix both selects the lines and starts each expected one. The texts are compared
    // exactly, so the space in "Exit _" and its absence in "Exit_No_" both matter.
    const std::string e = "info analytics: level_started_";
    const Case cases[] = {
        {{"Exit"}, {{"/Root", false}, {"/ExitPanel", true}}, "000000", {e + "Exit _"}},
        {{"Exit", "No"}, {{"/Root", true}, {"/ExitPanel", false}}, "111111", {e + "Exit _", e + "Exit_No_"}},
        {{"Moreapppanel"}, {{"/MoreApps", true}, {"/Root/Play", false}, {"/Root/Rate", false}, {"/Root/Title", true}},
         "000001", {}},
        // Closing the more-apps panel brings the buttons back but not the five icons.
        {{"Moreapppanel", "crossMoreapppanel"}, {{"/MoreApps", false}, {"/Root/Play", true}, {"/Root/Rate", true}},
         "000001", {}},
        {{"crossRateuspanel"}, {{"/RateUs", false}, {"/Root/Play", true}, {"/Root/Rate", true}}, "111111", {}},
        {{"prvcy"}, {{"/Root", true}}, "000000", {}},
        {{"prvcy", "prvcycross"}, {{"/Root", true}}, "111111", {}},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const char* call : c.calls) trace += std::string(call) + " ";
        SCOPED_TRACE(trace);
        // Every row loads the scene anew, since hidden panels and icons from the row before would
        // otherwise change the outcome.
        Open();
        // The rate-us panel is opened from outside the menu, with the buttons hidden.
        if (std::string(c.calls[0]) == "crossRateuspanel") {
            Object("/Root/Play").SetActive(false);
            Object("/Root/Rate").SetActive(false);
        }
        // Cleared after the setup and before the calls, so that the events compared below come
        // from the listed calls alone.
        lines.clear();
        for (const char* call : c.calls) Call(Menu(), call);
        for (const auto& [path, active] : c.shown) EXPECT_EQ(Active(path), active) << path;
        EXPECT_EQ(Icons(), c.icons);
        EXPECT_EQ(Lines(e), c.events);
        EXPECT_TRUE(Lines("error ").empty());
    }
}

TEST_F(MainMenuTest, PlaySendsItsEventAndDestroysTheIconsBeforeTheLevelSelectionLoads) {
    Open();
    Call(Menu(), "Play");
    EXPECT_TRUE(Logged("info analytics: level_started_Play _"));
    // The icons can still be looked up here because no frame has run since the tap; they are only
    // marked for destruction. The scene check below relies on the same delay.
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(Object("/Icons/A" + std::to_string(i)).IsBeingDestroyed()) << i;
    EXPECT_EQ(ActiveSceneName(), "Menu");
    RunFrames(1);
    EXPECT_EQ(ActiveSceneName(), "LevelSelectionoz");
}

TEST_F(MainMenuTest, StorePagesOpenThroughThePlatformAndAreReported) {
    Open();
    Call(Menu(), "RateUs");
    Call(Menu(), "MoreApps");
    const std::vector<std::string> expected = {
        "info open address: " + StoreLinks::GamePage(),
        "info analytics: level_started_Rate _",
        "info open address: " + StoreLinks::DeveloperPage(),
        "info analytics: level_started_More _",
    };
    std::vector<std::string> seen;
    for (const std::string& line : lines) {
        // Calling rfind with position 0 tests whether the line starts with the prefix. Both kinds
        // of line go into one list, so the comparison also proves that each address is opened
        // before its event is sent.
        if (line.rfind("info open address: ", 0) == 0 || line.rfind("info analytics: ", 0) == 0) seen.push_back(line);
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(MainMenuTest, ConfirmingTheQuitEndsTheRunAfterTheEvent) {
    Open();
    Call(Menu(), "Exit");
    Call(Menu(), "Yes");
    // Quitting only sets a request, so the engine is still there and the log can be examined
    // afterwards.
    EXPECT_TRUE(engine_->QuitRequested());
    EXPECT_TRUE(Logged("info quit"));
    EXPECT_TRUE(Logged("info analytics: level_started_Exit_Yes_"));
}

TEST_F(MainMenuTest, AMissingPanelStopsOnlyThatAction) {
    Open();
    engine::Destroy(Object("/ExitPanel"));
    // The frame completes the destruction, so the menu meets a panel that is really gone and not
    // one merely marked.
    RunFrames(1);
    lines.clear();
    Call(Menu(), "Exit");
    EXPECT_FALSE(Active("/Root")) << "steps before the failure keep their effect";
    // The icons are still shown because hiding them comes after the step that fails. The later
    // prvcy call hides them, which shows that the menu still answers.
    EXPECT_EQ(Icons(), "111111");
    EXPECT_EQ(Lines("error ").size(), 1u);
    Call(Menu(), "prvcy");
    EXPECT_EQ(Icons(), "000000");
}

TEST_F(MainMenuTest, ASceneButtonOpensTheScreenItNamesAndAnUnknownNameKeepsTheMenu) {
    struct Case {
        const char* button;
        const char* scene;  // after the frame of the tap
        std::size_t errors;
    };
    // RewardWheel is in the fixture's build table. The other button's scene cannot be loaded, so
    // the menu stays active and exactly one error is logged.
    const Case cases[] = {{"/Wheel", "RewardWheel", 0}, {"/Nowhere", "Menu", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Open();
        lines.clear();
        Call(Component<SceneButton>(c.button), "LoadScene");
        EXPECT_EQ(ActiveSceneName(), "Menu") << "the switch waits for the end of the frame";
        RunFrames(1);
        EXPECT_EQ(ActiveSceneName(), c.scene);
        EXPECT_EQ(Lines("error ").size(), c.errors) << testing::PrintToString(lines);
    }
}

TEST(StoreLinksTest, OnlyWebAndStoreAddressesAreAccepted) {
    struct Case {
        const char* address;
        bool accepted;
    };
    // The accepted rows cover the three allowed schemes. The two a.b rows with a space and a line
    // break show that a good scheme is not enough, and an empty address is refused as well.
    const Case cases[] = {{"https://play.google.com/store/apps/details?id=a.b", true},
                          {"http://example.com/x", true},
                          {"market://details?id=a.b", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"https://a.b/x y", false},
                          {"https://a.b/\nx", false},
                          {"", false}};
    for (const Case& c : cases) EXPECT_EQ(StoreLinks::Acceptable(c.address), c.accepted) << c.address;
}

TEST(StoreLinksTest, TheEnvironmentSetsTheAddressesAndABadValueFallsBack) {
    // Log output and the environment belong to the whole process, so both are put back before the
    // test ends.
    engine::Log::SetStderr(false);
    setenv("ZELVORA_GAME_STORE_URL", "market://details?id=com.example", 1);
    setenv("ZELVORA_DEVELOPER_STORE_URL", "file:///tmp/x", 1);
    EXPECT_EQ(StoreLinks::GamePage(), "market://details?id=com.example");
    EXPECT_EQ(StoreLinks::DeveloperPage(), StoreLinks::kDefaultDeveloperPage);
    unsetenv("ZELVORA_GAME_STORE_URL");
    unsetenv("ZELVORA_DEVELOPER_STORE_URL");
    // The default returns as soon as the variable is removed, so the address has to be read on
    // each call and must not be remembered from the first one.
    EXPECT_EQ(StoreLinks::GamePage(), StoreLinks::kDefaultGamePage);
    engine::Log::SetStderr(true);
}

}  // namespace
}  // namespace game
