/*
 * Exercises the level selection screen from its first frame to the scene it leads to. Stored
 * preferences decide the page and the locks when the scene starts, so the tests set them before
 * opening it. A tap on an open level stores the choice, shows the loading panel and begins a
 * ten-second wait, after which the next scene loads in the background. One flag blocks further
 * taps once a choice is made, and going back to the menu ends the wait.
 */
#include "game/menus/LevelController_OZ.h"

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Keys.h"
#include "tests/game/menus/MenusFixture.h"

namespace game {
namespace {

class LevelControllerTest : public fixtures::MenusFixture {
protected:
    // Loads the ten-level fixture and runs its first frame, so Start has run.
    void Open() {
        Load("levels.json");
        RunFrames(1);
    }
    static LevelController_OZ& Controller() { return Component<LevelController_OZ>("/Controller"); }
    // Each level button has its own lock child, whose activity tells whether the level is shown as
    // closed.
    static bool LockShown(int level) { return Active("/Content/Level" + std::to_string(level) + "/Lock"); }
    // Pages are turned by sliding the content sideways, so its x tells which page is up.
    static float ContentX() { return Object("/Content").transform().localPosition().x; }
};

TEST_F(LevelControllerTest, FirstStartOnAnEmptyStoreOpensLevelOneOnThePageOfLevelOne) {
    Open();
    // Start writes the defaults back to the store, so later readers find level 1 there instead of
    // a missing entry.
    EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelLock), 1);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kCurrentLevel), 1);
    EXPECT_FALSE(LockShown(1));
    for (int level = 2; level <= 10; ++level) EXPECT_TRUE(LockShown(level)) << level;
    EXPECT_EQ(Object("/Content").transform().localPosition(), engine::Vec3(-550, 0, 0));
    EXPECT_TRUE(Logged("info analytics: level_started_Select_Level_1"));
}

TEST_F(LevelControllerTest, StartRestoresTimeAndSoundThatALevelLeftStopped) {
    // Time scale and audio pause belong to the whole engine, not to a scene, so they outlast a
    // load. With time left at 0, the buttons' flight and the loading wait would stand still.
    engine::Time::SetTimeScale(0);
    engine::AudioSystem::Get().SetPaused(true);
    Open();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioSystem::Get().paused());
}

TEST_F(LevelControllerTest, TheCurrentLevelChoosesThePageAndTheLockShowsEveryLevelNotYetOpen) {
    struct Case {
        int currentLevel;
        int levelLock;
        float contentX;
    };
    // Numbers outside 1..10 leave the authored page (0).
    const Case cases[] = {{1, 1, -550},  {4, 2, -550},  {5, 5, -1650},  {6, 6, -1650}, {8, 7, -1650},
                          {9, 7, -2750}, {10, 7, -2750}, {11, 3, -550}, {-4, 3, -550}};
    for (const Case& c : cases) {
        SCOPED_TRACE("CurrentLevel " + std::to_string(c.currentLevel));
        engine::Prefs::SetInt(keys::kCurrentLevel, c.currentLevel);
        engine::Prefs::SetInt(keys::kLevelLock, c.levelLock);
        // Loads the scene afresh for each row, because the stored numbers are read as it starts.
        Open();
        EXPECT_EQ(ContentX(), c.contentX);
        // The locks depend on the stored lock level alone: with 7, levels 8 to 10 are closed
        // whichever level is current.
        for (int level = 1; level <= 10; ++level) EXPECT_EQ(LockShown(level), level > c.levelLock) << level;
        // The stored number is reported as it is, even when it is no level, such as 11 or -4.
        EXPECT_TRUE(Logged("info analytics: level_started_Select_Level_" + std::to_string(c.currentLevel)));
    }
}

TEST_F(LevelControllerTest, ButtonsFlyToTheirMarkersOneAfterAnother) {
    Open();
    // Button i starts 0.1 + 0.4 i s after the start and settles a second later.
    RunSeconds(0.05);
    EXPECT_EQ(Object("/Content/Level1").transform().localPosition(), engine::Vec3(100, -500, 0));
    RunSeconds(0.55);
    // At 0.6 s the first button, which left at 0.1 s, is on its way, while the third waits until
    // 0.9 s.
    EXPECT_NE(Object("/Content/Level1").transform().localPosition(), engine::Vec3(100, -500, 0));
    EXPECT_EQ(Object("/Content/Level3").transform().localPosition(), engine::Vec3(300, -500, 0));
    RunSeconds(4.2);  // 4.8 s: the tenth settles at 4.7 s
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(Object("/Content/Level" + std::to_string(n)).transform().localPosition(),
                  engine::Vec3(100.0f * n, 50, 1))
            << n;
    }
    // The delay is raised after each button, the last one too, so it ends at 4.1 s, one step
    // beyond the tenth button's start at 3.7 s.
    EXPECT_NEAR(Controller().delay, 0.1f + 0.4f * 10, 1e-5);
}

TEST_F(LevelControllerTest, ALockedLevelDoesNotReactAndLaterTapsStillWork) {
    engine::Prefs::SetInt(keys::kLevelLock, 3);
    Open();
    // Level 4 is one above the lock. The refused tap must not set the pressed flag, since that
    // would block the valid tap further down.
    Call(Controller(), "OnClick", 4);
    EXPECT_FALSE(Controller().pressed);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kCurrentLevel), 1);
    EXPECT_FALSE(Active("/Loading"));
    EXPECT_TRUE(Active("/Selection"));

    Call(Controller(), "OnClick", 3);
    EXPECT_TRUE(Controller().pressed);
    EXPECT_TRUE(Controller().isOk);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kCurrentLevel), 3);
    EXPECT_TRUE(Active("/Loading"));
    EXPECT_FALSE(Active("/Selection"));
    // The chosen button goes from 1.2 down to 1, and its neighbour shows the size of a button that
    // was not chosen.
    EXPECT_EQ(Object("/Content/Level3").transform().localScale(), engine::Vec3(1, 1, 1));
    EXPECT_EQ(Object("/Content/Level2").transform().localScale(), engine::Vec3(1.2f, 1.2f, 1));
}

TEST_F(LevelControllerTest, OnlyTheFirstChoiceIsTaken) {
    engine::Prefs::SetInt(keys::kLevelLock, 5);
    Open();
    Call(Controller(), "OnClick", 2);
    // Levels 1 and 5 are both open, so only the earlier choice can refuse them. One tap comes in
    // the same frame as the first and the other a frame later, which covers both moments.
    Call(Controller(), "OnClick", 1);
    RunFrames(1);
    Call(Controller(), "OnClick", 5);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kCurrentLevel), 2);
    EXPECT_EQ(Object("/Content/Level1").transform().localScale(), engine::Vec3(1.2f, 1.2f, 1));
}

TEST_F(LevelControllerTest, NumbersBelowOneAreNotLevels) {
    engine::Prefs::SetInt(keys::kLevelLock, 7);
    Open();
    // These numbers are all below the lock of 7, so comparing with the lock alone would let them
    // in. The smallest int is written as a subtraction because 2147483648 does not fit in an int.
    for (int n : {0, -1, -2147483647 - 1}) Call(Controller(), "OnClick", n);
    EXPECT_FALSE(Controller().pressed);
    EXPECT_TRUE(Lines("error ").empty());
    // The lock level itself is open, so the upper bound is inclusive.
    Call(Controller(), "OnClick", 7);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kCurrentLevel), 7);
}

TEST_F(LevelControllerTest, PercentLabelTruncatesAndHoldsAtOneHundred) {
    struct Case {
        float filling;
        const char* text;
    };
    // Cutting instead of rounding keeps 100% for a full bar: 0.999 still reads 99%. Anything
    // beyond full, such as 1.7, is held at 100%.
    const Case cases[] = {{0.0f, "0%"},     {0.009f, "0%"},   {0.5f, "50%"},    {0.667f, "66%"},
                          {0.999f, "99%"},  {1.0f, "100%"},   {1.7f, "100%"}};
    for (const Case& c : cases) EXPECT_EQ(LevelController_OZ::PercentText(c.filling), c.text) << c.filling;
}

TEST_F(LevelControllerTest, LevelsOneAndThreeGoToTheGarageAndTheOthersStraightToPlay) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        engine::Prefs::SetInt(keys::kLevelLock, 10);
        Open();
        Call(Controller(), "OnClick", level);
        // Just past the ten-second wait, so the load has been requested; the two frames after it
        // let the background load finish.
        RunSeconds(10.05);
        RunFrames(2);
        EXPECT_EQ(ActiveSceneName(), level == 1 || level == 3 ? "CarSelection" : "GamePlay");
    }
}

TEST_F(LevelControllerTest, TheBarRunsForTenSecondsBeforeTheNextSceneLoadsInTheBackground) {
    engine::Prefs::SetInt(keys::kLevelLock, 2);
    Open();
    Call(Controller(), "OnClick", 2);
    const double clickedAt = engine_->time().time;
    auto& label = Component<engine::Text>("/Loading/Percent");
    auto& bar = Component<engine::Image>("/Loading/Inner");

    RunSeconds(3.0);
    // The bar fills by 0.15 a second: 0.45 after 3 s, 0.99 after 6.6 s, and full at about 6.7 s,
    // over three seconds before the load begins.
    EXPECT_NEAR(bar.fillAmount(), 0.45f, 0.01f);
    // Compared with the text for the current filling, as a value a hair under 0.45 would read 44%.
    EXPECT_EQ(label.text, LevelController_OZ::PercentText(Controller().filling));
    RunSeconds(3.6);  // 6.6 s: not full yet
    EXPECT_LT(Controller().filling, 1.0f);
    EXPECT_NE(label.text, "100%");
    RunSeconds(0.2);  // 6.8 s
    EXPECT_EQ(label.text, "100%");
    EXPECT_EQ(bar.fillAmount(), 1.0f);

    RunSeconds(3.1);  // 9.9 s: the load has not started
    EXPECT_FALSE(engine_->scenes().LoadPending());
    ASSERT_TRUE(RunUntilLoadPending());
    // The wait can end only on a frame, so the load may be up to a frame and a half off ten
    // seconds.
    EXPECT_NEAR(engine_->time().time - clickedAt, 10.0, 1.5 / 60);
    // A background load: the old scene is still up, its label full, until a later frame ends.
    EXPECT_EQ(ActiveSceneName(), "Levels");
    EXPECT_EQ(label.text, "100%");
    RunFrames(1);  // the label and its scene are gone after this frame
    EXPECT_EQ(ActiveSceneName(), "GamePlay");
}

TEST_F(LevelControllerTest, LoadingDestroysOnlyTheIconsOfTheNextScene) {
    Open();
    Call(Controller(), "OnClick", 1);
    ASSERT_TRUE(RunUntilLoadPending());
    // The old scene has to be up still, otherwise the icon would be missing merely because its
    // scene was unloaded.
    ASSERT_EQ(ActiveSceneName(), "Levels");
    EXPECT_EQ(engine::FindByPathInLoadedScenes("/Icons/Next1"), nullptr);
    EXPECT_NE(engine::FindByPathInLoadedScenes("/Icons/Back1"), nullptr);
    EXPECT_NE(engine::FindByPathInLoadedScenes("/Icons/Back2"), nullptr);
}

TEST_F(LevelControllerTest, BackDestroysTheMenuIconsAndLoadsTheMainMenuWhileLoadingToo) {
    Open();
    Call(Controller(), "OnClick", 1);
    RunSeconds(2);
    Call(Controller(), "GotoMenu");
    EXPECT_TRUE(Logged("info analytics: level_started_Level_Back_"));
    // Checked before the next frame, while the icons can still be found; they are only marked for
    // destruction at this point.
    EXPECT_TRUE(Object("/Icons/Back1").IsBeingDestroyed());
    EXPECT_TRUE(Object("/Icons/Back2").IsBeingDestroyed());
    EXPECT_FALSE(Object("/Icons/Next1").IsBeingDestroyed());
    RunFrames(1);
    EXPECT_EQ(ActiveSceneName(), "MainMenuoz");
    // With the 2 s before going back, this makes 11 s since the tap, so a wait that had survived
    // the scene change would have loaded the next scene by now.
    RunSeconds(9);
    EXPECT_EQ(ActiveSceneName(), "MainMenuoz") << "the pending load ended with the scene";
}

}  // namespace
}  // namespace game
