/*
 * Takes a running level through pause and resume, win, loss, time-out, leaving, replay and the
 * switch from lifter to car, and checks what each one changes. The tests stage a level, call the
 * gameplay script's handlers by name and then read the state those handlers share: the Manager
 * flags, the time scale, the audio pause, the saved preferences and which scene objects are
 * active. That state outlives a single case, so each pass of a loop over levels stages its level
 * anew through Run.
 */
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/level/Timer.h"
#include "game/core/Keys.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

class OutcomeTest : public fixtures::LevelFixture {
protected:
    // Stages a level and closes its briefing, so the level runs.
    void Run(int level, int lock = 1) {
        engine::Prefs::SetInt(keys::kLevelLock, lock);
        StageAndStart(level);
        RunFrames(1);
        // Log checks after Run then see only what the test itself causes, not the staging or the
        // start.
        lines.clear();
    }
    bool Kinematic() { return Play().mainPlayer->GetComponent<engine::Rigidbody>()->isKinematic(); }
    bool AudioPaused() { return engine::AudioSystem::Get().paused(); }
};

TEST_F(OutcomeTest, PauseFreezesTimeAndKeepsSoundAndResumeRestoresTheMode) {
    // Level 1 runs in car mode and level 2 in lifter mode, and the two hide and restore different
    // objects.
    for (int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Run(level);
        Call(Play(), "Pause");
        EXPECT_TRUE(Manager::Instance().pause);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_FALSE(AudioPaused());
        EXPECT_TRUE(Active("/Canvas/PausePanel"));
        EXPECT_FALSE(Active("/Water"));
        EXPECT_FALSE(Active("/Cameras/Caminfo"));
        EXPECT_EQ(Active("/DummyTruck"), level != 2);
        EXPECT_TRUE(Kinematic());
        // Controls are hidden with a zero scale while their objects may stay active, so the scale
        // is what has to be read.
        EXPECT_EQ(Object("/Canvas/ControlBt").transform().localScale(), engine::Vec3(0, 0, 0));
        EXPECT_TRUE(Logged("info analytics: level_started_GP_Pause_" + std::to_string(level)));
        const float left = Component<Timer>("/Canvas/Timebg").time;
        RunFrames(30);
        EXPECT_EQ(Component<Timer>("/Canvas/Timebg").time, left);
        Call(Play(), "Resume");
        EXPECT_FALSE(Manager::Instance().pause);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(Active("/Canvas/PausePanel"));
        EXPECT_TRUE(Active("/Water"));
        EXPECT_FALSE(Kinematic());
        EXPECT_EQ(Object("/Canvas/ControlBt").transform().localScale(), engine::Vec3(1, 1, 1));
        EXPECT_EQ(Active("/Canvas/LifterSlider"), level == 2);
        EXPECT_EQ(Active("/Cameras/Caminfo"), level == 2);
        EXPECT_TRUE(Active("/DummyTruck"));
        EXPECT_EQ(Active("/Canvas/ControlBt/Gas"), level == 1);
        EXPECT_TRUE(Logged("info analytics: level_started_GP_Resume_"));
    }
}

TEST_F(OutcomeTest, CompletingALevelOpensItsPanelAndUnlocksOnlyTheHighestLevel) {
    struct Case {
        int level;
        int lock;
        int lockAfter;
        const char* panel;
    };
    // The lock rises only when the finished level equals it: level 3 with lock 3 gives 4, but with
    // lock 5 it stays 5. It also stops at 7, so levels 7 and 8 leave it alone, and level 7 opens
    // the game-complete panel in place of the usual one.
    const Case cases[] = {{3, 3, 4, "/Canvas/LevelCompletePanel"}, {3, 5, 5, "/Canvas/LevelCompletePanel"},
                          {5, 5, 6, "/Canvas/LevelCompletePanel"}, {6, 6, 7, "/Canvas/LevelCompletePanel"},
                          {7, 7, 7, "/Canvas/GameCompletePanel"},  {8, 7, 7, "/Canvas/LevelCompletePanel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " lock " + std::to_string(c.lock));
        Run(c.level, c.lock);
        Call(Play(), "LevelComplete");
        EXPECT_TRUE(Manager::Instance().levelComplete);
        EXPECT_TRUE(Active(c.panel));
        EXPECT_EQ(Active("/Canvas/LevelCompletePanel"), c.level != 7);
        // For level 7 this expects Complete to be active under a panel that is not, so Active
        // reports an object's own flag and not that of its parents.
        EXPECT_EQ(Active("/Canvas/LevelCompletePanel/Complete"), c.level != 8);
        EXPECT_EQ(Active("/Canvas/LevelCompletePanel/Well"), c.level == 8);
        EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelLock), c.lockAfter);
        EXPECT_FALSE(Active("/Truck"));
        EXPECT_FALSE(Active("/DummyTruck"));
        EXPECT_FALSE(Active("/Canvas/AdIcon"));
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(AudioPaused());
        EXPECT_TRUE(Logged("info analytics: level_started_GP_Success_" + std::to_string(c.level)));
        // The countdown stops.
        const float left = Component<Timer>("/Canvas/Timebg").time;
        // The time scale is 1 here, so the countdown can hold still only because the win stopped
        // it.
        RunFrames(10);
        EXPECT_EQ(Component<Timer>("/Canvas/Timebg").time, left);
    }
}

TEST_F(OutcomeTest, LosingPausesSoundAndTimingOutAlsoStopsEverythingElse) {
    Run(2);
    Call(Play(), "GameOver");
    EXPECT_TRUE(Manager::Instance().gameOver);
    EXPECT_TRUE(AudioPaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Active("/Canvas/GameOverPanel"));
    EXPECT_FALSE(Active("/DummyTruck"));
    EXPECT_TRUE(Logged("info analytics: level_started_GP_Fail_2"));

    // Staging again clears the game-over flag and the audio pause of the first half; otherwise
    // those checks would pass without TimeOver doing anything.
    Run(1);
    Component<engine::AudioSource>("/TimeAlert").Play();
    Call(Play(), "TimeOver");
    EXPECT_TRUE(Manager::Instance().gameOver);
    EXPECT_TRUE(AudioPaused());
    EXPECT_TRUE(Active("/Canvas/TimeOverPanel"));
    EXPECT_FALSE(Component<engine::AudioSource>("/TimeAlert").isPlaying());
    EXPECT_TRUE(Kinematic());
    for (const char* path : {"/Truck", "/DummyTruck", "/Canvas/ControlBt", "/Cameras/MCam", "/Cameras/HeliCam",
                             "/Cameras/LifterCam"}) {
        EXPECT_FALSE(Active(path)) << path;
    }
    EXPECT_TRUE(Logged("info analytics: level_started_GP_TimesUP_1"));
}

// A completion that arrives after the level was lost (a delayed win call, a parking bar that
// fills behind the game-over panel) neither wins nor unlocks the next level.
TEST_F(OutcomeTest, ALostLevelIsNeverCompletedAfterwards) {
    struct Case {
        const char* loss;  // "" only sets the flag, as the contact rules do
        const char* panel;
    };
    const Case cases[] = {{"GameOver", "/Canvas/GameOverPanel"},
                          {"TimeOver", "/Canvas/TimeOverPanel"},
                          {"", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("loss ") + c.loss);
        // With the lock equal to the level, a win that slipped through would raise it to 4, so the
        // 3 expected below shows that nothing was unlocked.
        Run(3, 3);
        if (std::string(c.loss).empty()) {
            Manager::Instance().gameOver = true;
        } else {
            Call(Play(), c.loss);
        }
        Call(Play(), "LevelComplete");
        EXPECT_FALSE(Manager::Instance().levelComplete);
        EXPECT_TRUE(Manager::Instance().gameOver);
        EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelLock), 3);
        EXPECT_FALSE(Active("/Canvas/LevelCompletePanel"));
        EXPECT_FALSE(Active("/Canvas/GameCompletePanel"));
        if (c.panel) {
            EXPECT_TRUE(Active(c.panel));
        }
        EXPECT_TRUE(Lines("info analytics: level_started_GP_Success").empty());
        EXPECT_EQ(Errors(), "");
    }
}

TEST_F(OutcomeTest, LeaveActionsLoadTheirSceneAtTimeScaleOne) {
    struct Case {
        const char* action;
        int level;
        int storedLevel;
        const char* scene;  // "" loads nothing
        int storedAfter;
        const char* event;
    };
    // NextLevel moves the stored level on by one and goes to level selection, as from 3 to 4. From
    // 7 it stores 8 but stays in the scene with the game-complete panel, and from 8 it keeps 8.
    const Case cases[] = {
        {"Replay", 3, 3, "GamePlay", 3, "GP_Replay_"},
        {"NextLevel", 3, 3, "LevelSelectionoz", 4, "GP_Success_Next_"},
        {"NextLevel", 7, 7, "", 8, "GP_Success_Next_"},
        {"NextLevel", 8, 8, "LevelSelectionoz", 8, "GP_Success_Next_"},
        {"SelectVehicle", 5, 5, "CarSelection", 5, "GP_Fail_Vehicle_"},
        {"GotoMenu", 6, 6, "MainMenuoz", 6, "GP_Home_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " in level " + std::to_string(c.level));
        Run(c.level, 7);
        engine::Prefs::SetInt(keys::kCurrentLevel, c.storedLevel);
        // Pausing first sets the time scale to 0, so the check for 1 proves that the action
        // restores it and the next scene does not start frozen.
        Call(Play(), "Pause");
        Call(Play(), c.action);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(engine::Prefs::GetInt(keys::kCurrentLevel), c.storedAfter);
        EXPECT_TRUE(Logged(std::string("info analytics: level_started_") + c.event));
        // The action only queues the load; the scene changes in the frame run below. The menu
        // scenes share one target file in the fixture's build table, so the active name is what
        // tells them apart.
        EXPECT_EQ(engine_->scenes().LoadPending(), std::string(c.scene) != "");
        if (std::string(c.scene) == "") {
            EXPECT_TRUE(Active("/Canvas/GameCompletePanel"));
        }
        RunFrames(1);
        EXPECT_EQ(ActiveSceneName(), std::string(c.scene) == "" ? "GamePlay" : c.scene);
    }
}

TEST_F(OutcomeTest, ReplayAfterAWinStartsTheSameLevelWithClearFlagsAndAFreshCountdown) {
    Run(6);
    // Lets the countdown drop to about 248, so a value carried over into the replay would differ
    // from 250.
    RunSeconds(2);
    Call(Play(), "LevelComplete");
    Call(Play(), "Replay");
    // One frame is enough for the queued load, and the second lets the new scene stage its level.
    RunFrames(2);
    EXPECT_FALSE(Manager::Instance().levelComplete);
    EXPECT_FALSE(Manager::Instance().gameOver);
    EXPECT_EQ(Play().currentLevel, 6);
    Call(Play(), "StartLevel");
    // No frame has run since the briefing closed, so the full limit of 250 is still there to the
    // last digit.
    EXPECT_EQ(Component<Timer>("/Canvas/Timebg").time, 250.0f);
}

TEST_F(OutcomeTest, ControlModesSwitchControlsCamerasAndTheCar) {
    Run(4);
    EXPECT_FALSE(Active("/Canvas/ControlBt/Gas"));
    EXPECT_EQ(Object("/Canvas/ControlBt/Right").transform().localScale(), engine::Vec3(0, 0, 0));
    EXPECT_TRUE(Object("/Canvas/ControlBt/Right").activeSelf());
    // Level 4 filled slot 2 with car 1: its copy on prop group 7 goes when the car takes over.
    Object("/PropCars/G7/C1").SetActive(true);
    Call(Play(), "ChangeControllesToCar");
    EXPECT_FALSE(Active("/PropCars/G7/C1"));
    EXPECT_TRUE(Play().carControllesOn);
    EXPECT_TRUE(Active("/Canvas/ControlBt/Gas"));
    EXPECT_TRUE(Active("/Canvas/ControlBt/Respawn"));
    EXPECT_FALSE(Active("/Canvas/LifterSlider"));
    EXPECT_TRUE(Active("/Cameras/MCam"));
    EXPECT_FALSE(Active("/Cameras/LifterCam"));
    EXPECT_TRUE(Active(Play().mainPlayer->Path()));
    EXPECT_FALSE(Kinematic());
    EXPECT_TRUE(Active("/ParkingPoint"));
    EXPECT_EQ(Object("/Canvas/CarSwitchButton").transform().localScale(), engine::Vec3(0, 0, 0));
    // Showing the controls always lets the sound run again.
    Call(Play(), "GameOver");
    Call(Play(), "ShowControlles");
    EXPECT_FALSE(AudioPaused());
}

TEST_F(OutcomeTest, TheLifterSliderSetsTheLifterDirectionOutsideTheMiddle) {
    Run(2);
    auto& slider = Component<engine::Slider>("/Canvas/LifterSlider");
    auto& animator = Component<engine::Animator>("/DummyTruck");
    // 0.5 expects the 1 that 0.65 set and 0.45 the -1 that 0.3 set, so a middle value keeps the
    // last direction and the order of the array matters.
    const float values[] = {0.65f, 0.5f, 0.3f, 0.45f, 0.61f};
    const float speeds[] = {1, 1, -1, -1, 1};
    for (int i = 0; i < 5; ++i) {
        slider.SetValue(values[i]);
        EXPECT_EQ(animator.GetFloat("speed"), speeds[i]) << values[i];
    }
}

}  // namespace
}  // namespace game
