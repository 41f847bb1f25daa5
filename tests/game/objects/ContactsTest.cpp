#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/objects/CheckLevelComplete.h"
#include "game/objects/ParkingBar.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace game {
namespace {

using engine::Vec3;

const Vec3 kStart{-225.79f, 13.6f, 302.37f};
const Vec3 kWater{-180, 13.6f, 302.37f};
const Vec3 kZone{-163, 13.6f, 302.37f};
const Vec3 kMarker{-160, 13.6f, 302.37f};

// Real bodies driven into the real triggers of the gameplay fixture. The car is teleported;
// the physics world picks the move up at its next step.
class ContactsTest : public fixtures::ObjectsFixture {
protected:
    void Run(int level) { PlayLevel(level); }
    void MoveCar(Vec3 to) {
        engine::Transform& car = Play().mainPlayer->transform();
        car.SetPosition(to);
        car.SetEulerAngles({0, 0, 0});
    }
    static ParkingBar& Bar() { return Component<ParkingBar>("/Canvas/ParkingBar"); }
    static bool BarShown() { return Active("/Canvas/ParkingBar"); }
};

TEST_F(ContactsTest, WaterDrownsTheCarOnlyWhileTheFlagsAreClear) {
    struct Case {
        const char* flag;
        bool lost;
    };
    for (const Case c : {Case{"", true}, Case{"pause", false}, Case{"levelComplete", false}, Case{"gameOver", false}}) {
        SCOPED_TRACE(std::string("flag ") + c.flag);
        Run(1);
        Manager& flags = Manager::Instance();
        if (std::string(c.flag) == "pause") flags.pause = true;
        if (std::string(c.flag) == "levelComplete") flags.levelComplete = true;
        if (std::string(c.flag) == "gameOver") flags.gameOver = true;
        MoveCar(kWater);
        RunFrames(4);
        EXPECT_EQ(Active("/Canvas/GameOverPanel"), c.lost);
        EXPECT_EQ(Count("info analytics: level_started_GP_Fail_1"), c.lost ? 1 : 0);
        EXPECT_EQ(Count("info vibrate"), 0);
        // The splash and the loss jingle sound through the audio pause of the loss.
        EXPECT_EQ(Component<engine::AudioSource>("/Zones/WaterZone").isPlaying(), c.lost);
        if (c.lost) {
            EXPECT_TRUE(engine::AudioSystem::Get().paused());
            const float before = Component<engine::AudioSource>("/Canvas/GameOverPanel").time();
            RunFrames(3);
            EXPECT_GT(Component<engine::AudioSource>("/Canvas/GameOverPanel").time(), before);
        }
    }
}

TEST_F(ContactsTest, HittingTrafficThenABusVibratesAndLosesOnce) {
    Run(1);
    MoveCar({-140, 13.6f, 305.5f});
    RunFrames(3);
    MoveCar({-130, 13.6f, 305.5f});
    RunFrames(3);
    EXPECT_TRUE(Manager::Instance().gameOver);
    EXPECT_TRUE(Active("/Canvas/GameOverPanel"));
    EXPECT_TRUE(engine::AudioSystem::Get().paused());
    EXPECT_EQ(Count("info vibrate"), 1);
    EXPECT_EQ(Count("info analytics: level_started_GP_Fail_1"), 1);
}

TEST_F(ContactsTest, StayingInTheParkingZoneFillsTheBarAndParksTheCar) {
    Run(3);
    MoveCar(kZone);
    // Entered in one physics step (one step per 0.02 s frame): no effect on a car yet...
    RunFrames(1, 0.02);
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(Manager::Instance().levelComplete);
    // ...shown from the next step in which the car is still there.
    RunFrames(1, 0.02);
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(Count("debug completed"), 0);
    EXPECT_FALSE(Logged("debug Sucess"));
    // speed 0.5: about two seconds, then one more frame.
    ASSERT_TRUE(RunUntil([] { return Bar().fill >= 1.0f; }, 3));
    EXPECT_GT(Bar().fill, 1.0f - 1e-6f);
    const float shown = Object("/Canvas/ParkingBar/Frame/Fill").transform().localScale().x;
    EXPECT_EQ(shown, Bar().fill);
    EXPECT_FALSE(Bar().once);
    RunFrames(1);
    EXPECT_TRUE(Bar().once);
    EXPECT_EQ(Bar().fill, 1.0f);
    EXPECT_EQ(Object("/Canvas/ParkingBar/Frame/Fill").transform().localScale(), Vec3(1, 1, 1));
    EXPECT_TRUE(Play().mainPlayer->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(Count("debug Sucess"), 1);
    EXPECT_TRUE(Active("/Canvas/LevelCompletePanel"));
    RunFrames(30);
    EXPECT_EQ(Count("debug Sucess"), 1);
    EXPECT_EQ(Count("info analytics: level_started_GP_Success_3"), 1);
}

TEST_F(ContactsTest, LeavingAnyTriggerLosesTheBarsProgressAndItRestartsFromEmpty) {
    Run(6);
    MoveCar(kZone + Vec3{0, 0, 0});
    RunSeconds(1);
    EXPECT_GT(Bar().fill, 0.4f);
    MoveCar(kMarker);  // still in the zone, now also inside a marker volume
    RunFrames(3);
    MoveCar(kZone);  // leaves the marker
    RunFrames(4);
    EXPECT_TRUE(BarShown());
    EXPECT_LT(Bar().fill, 0.1f);
    ASSERT_TRUE(RunUntil([] { return Bar().fill >= 0.9f; }, 3));
    MoveCar(kStart);  // leaves the zone at 90 %
    RunFrames(3);
    EXPECT_FALSE(BarShown());
    MoveCar(kZone);
    RunFrames(4);
    EXPECT_TRUE(BarShown());
    EXPECT_LT(Bar().fill, 0.1f);
}

// A loss is never turned into a win afterwards.
TEST_F(ContactsTest, OnceTheLevelIsLostNeitherTheBarNorTheLifterTargetCompletesIt) {
    struct Case {
        const char* loss;
    };
    for (const Case c : {Case{"GameOver"}, Case{"TimeOver"}}) {
        SCOPED_TRACE(c.loss);
        Run(2);
        engine::Prefs::SetInt(keys::kLevelLock, 2);
        Call(Play(), c.loss);
        Object("/Canvas/ParkingBar").SetActive(true);
        Bar().fill = 1.0f;
        Object("/Zones/LifterProbe").transform().SetPosition({-100, 40, 0});
        RunSeconds(7);
        EXPECT_FALSE(Bar().once);
        EXPECT_FALSE(Manager::Instance().levelComplete);
        EXPECT_FALSE(Active("/Canvas/LevelCompletePanel"));
        EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelLock), 2);
        EXPECT_EQ(Count("info analytics: level_started_GP_Success_2"), 0);
        EXPECT_FALSE(Logged("debug Sucess"));
        // The task chain's own ending holds back as well.
        Call(Component<ParkingBar>("/Canvas/ParkingBar"), "CheckForComplete");
        EXPECT_FALSE(Manager::Instance().levelComplete);
    }
}

// The same holds when the loss comes while the fly-around shot of a win is still running: the
// delayed result is dropped.
TEST_F(ContactsTest, ALossDuringTheFlyAroundShotDropsTheDelayedResult) {
    for (const std::string source : {"task chain", "lifter target", "helicopter"}) {
        SCOPED_TRACE(source);
        const int level = source == "lifter target" ? 2 : 3;
        Run(level);
        engine::Prefs::SetInt(keys::kLevelLock, level);
        if (source == "task chain") {
            Call(Bar(), "CheckForComplete");
        } else if (source == "lifter target") {
            Object("/Zones/LifterProbe").transform().SetPosition({-100, 40, 0});
        } else {
            Play().mainPlayer = Play().heli;
            Bar().speed = 0;
            Object("/Heli").transform().SetPosition(kZone);
        }
        RunSeconds(3);
        ASSERT_TRUE(Manager::Instance().levelComplete);
        Call(Play(), "GameOver");
        RunSeconds(4);
        EXPECT_TRUE(Active("/Canvas/GameOverPanel"));
        EXPECT_FALSE(Active("/Canvas/LevelCompletePanel"));
        EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelLock), level);
        EXPECT_EQ(Count("info analytics: level_started_GP_Success_" + std::to_string(level)), 0);
        EXPECT_EQ(ErrorLines().size(), 0u);
    }
}

TEST_F(ContactsTest, TheLifterReachingItsTargetFreezesTheLifterAndCompletesSixSecondsLater) {
    Run(2);
    engine::Prefs::SetInt(keys::kLevelLock, 2);
    Component<engine::AudioSource>("/LifterSound").Play();
    Object("/Zones/LifterProbe").transform().SetPosition({-100, 40, 0});
    RunFrames(3);
    EXPECT_TRUE(Manager::Instance().levelComplete);
    EXPECT_EQ(Count("debug complete"), 1);
    EXPECT_FALSE(Component<engine::Animator>("/DummyTruck").enabled());
    EXPECT_FALSE(Component<engine::AudioSource>("/LifterSound").isPlaying());
    EXPECT_TRUE(Active("/DummyTruck/RotateCam"));
    EXPECT_FALSE(Active("/Cameras/MCam"));
    EXPECT_EQ(Object("/Canvas/ControlBt").transform().localScale(), Vec3(0, 0, 0));
    // The level is won: the car-switch button stays hidden though the probe is at the marker.
    EXPECT_EQ(Object("/Canvas/CarSwitchButton").transform().localScale(), Vec3(0, 0, 0));
    RunSeconds(5.5);
    EXPECT_FALSE(Active("/Canvas/LevelCompletePanel"));
    RunSeconds(0.6);
    EXPECT_TRUE(Active("/Canvas/LevelCompletePanel"));
    EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelLock), 3);
    // Leaving and coming back after the win: the button stays hidden; the rule only logs again.
    Object("/Zones/LifterProbe").transform().SetPosition({-100, 50, 0});
    RunFrames(3);
    EXPECT_EQ(Object("/Canvas/CarSwitchButton").transform().localScale(), Vec3(0, 0, 0));
    Object("/Zones/LifterProbe").transform().SetPosition({-100, 40, 0});
    RunFrames(3);
    EXPECT_EQ(Object("/Canvas/CarSwitchButton").transform().localScale(), Vec3(0, 0, 0));
    EXPECT_EQ(Count("debug complete"), 2);
    RunSeconds(7);
    EXPECT_EQ(Count("info analytics: level_started_GP_Success_2"), 1);
}

TEST_F(ContactsTest, TheHelicopterLandsInAFinishZoneOnlyWhileTheFlagsAreClear) {
    struct Case {
        const char* flag;
        bool lands;
    };
    for (const Case c : {Case{"", true}, Case{"pause", false}, Case{"gameOver", false}, Case{"levelComplete", false}}) {
        SCOPED_TRACE(std::string("flag ") + c.flag);
        Run(3);
        Manager& flags = Manager::Instance();
        flags.pause = std::string(c.flag) == "pause";
        flags.gameOver = std::string(c.flag) == "gameOver";
        flags.levelComplete = std::string(c.flag) == "levelComplete";
        // No level flies the helicopter yet; this one makes it the player's vehicle. Its stay
        // in the zone shows the parking bar too, which is kept still here.
        Play().mainPlayer = Play().heli;
        Bar().speed = 0;
        Object("/Cameras/HeliCam").SetActive(true);
        Object("/Heli").transform().SetPosition(kZone);
        RunFrames(3);
        EXPECT_EQ(Count("debug completed"), c.lands ? 1 : 0);
        EXPECT_EQ(Active("/Heli/RotateCam"), c.lands);
        EXPECT_NE(Active("/Cameras/HeliCam"), c.lands);
        EXPECT_EQ(Object("/Canvas/ControlBt").transform().localScale(), c.lands ? Vec3(0, 0, 0) : Vec3(1, 1, 1));
        EXPECT_EQ(flags.levelComplete, c.lands || std::string(c.flag) == "levelComplete");
        // The result comes after the six-second shot, once.
        RunSeconds(5.9);
        EXPECT_FALSE(Active("/Canvas/LevelCompletePanel"));
        RunSeconds(0.2);
        EXPECT_EQ(Active("/Canvas/LevelCompletePanel"), c.lands);
        RunSeconds(6);
        EXPECT_EQ(Count("info analytics: level_started_GP_Success_3"), c.lands ? 1 : 0);
    }
}

// The car-switch button at a marker that does not end the level (the probe's completion rule
// switched off): it shows and hides with the probe while the level plays, and once the level
// is paused or lost it stays hidden and hands no car back.
TEST_F(ContactsTest, TheCarSwitchButtonAnswersOnlyWhileTheLevelPlays) {
    struct Case {
        const char* state;
        const char* call;  // what happens before the probe reaches the marker, or nullptr
        bool shown;
    };
    const Case cases[] = {{"playing", nullptr, true}, {"paused", "Pause", false}, {"lost", "GameOver", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Run(2);
        Component<CheckLevelComplete>("/Zones/LifterProbe").SetEnabled(false);
        if (c.call) Call(Play(), c.call);
        Object("/Zones/LifterProbe").transform().SetPosition({-100, 40, 0});
        RunFrames(3);
        EXPECT_EQ(Object("/Canvas/CarSwitchButton").transform().localScale(), c.shown ? Vec3(1, 1, 1) : Vec3(0, 0, 0));
        if (c.shown) {
            Object("/Zones/LifterProbe").transform().SetPosition({-100, 50, 0});
            RunFrames(3);
            EXPECT_EQ(Object("/Canvas/CarSwitchButton").transform().localScale(), Vec3(0, 0, 0));
            continue;
        }
        Call(Play(), "ChangeControllesToCar");
        EXPECT_FALSE(Play().carControllesOn);
        EXPECT_EQ(Object("/Canvas/ControlBt").transform().localScale(), Vec3(0, 0, 0));
        EXPECT_FALSE(Active("/Canvas/ControlBt/Gas"));
    }
}

// The lifter rules read only "LifterPoint" volumes: any other trigger shows no button and
// completes nothing.
TEST_F(ContactsTest, TheLifterRulesIgnoreTriggersWithOtherTags) {
    Run(2);
    Object("/Canvas/CarSwitchButton").transform().SetLocalScale({0, 0, 0});
    Object("/Zones/LifterProbe").transform().SetPosition({-100, 60, 0});
    RunFrames(3);
    Object("/Zones/LifterProbe").transform().SetPosition({-100, 50, 0});
    RunFrames(3);
    EXPECT_EQ(Object("/Canvas/CarSwitchButton").transform().localScale(), Vec3(0, 0, 0));
    EXPECT_EQ(Count("debug complete"), 0);
    EXPECT_FALSE(Manager::Instance().levelComplete);
    Object("/Canvas/CarSwitchButton").transform().SetLocalScale({1, 1, 1});
    Object("/Zones/LifterProbe").transform().SetPosition({-100, 60, 0});
    RunFrames(3);
    Object("/Zones/LifterProbe").transform().SetPosition({-100, 50, 0});
    RunFrames(3);
    EXPECT_EQ(Object("/Canvas/CarSwitchButton").transform().localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(ErrorLines().size(), 0u);
}

}  // namespace
}  // namespace game
