#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "game/core/Keys.h"
#include "game/objects/ParkingBar.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

using engine::Vec3;

const Vec3 kStart{-225.79f, 13.6f, 302.37f};
const Vec3 kWater{-180, 13.6f, 302.37f};
const Vec3 kZone{-163, 13.6f, 302.37f};
const Vec3 kMarker{-160, 13.6f, 302.37f};

class ContactsTest : public fixtures::LevelFixture {
protected:
    void Run(int level) {
        engine::Prefs::SetInt(keys::kCustomCar1, 2);
        engine::Prefs::SetInt(keys::kCustomCar2, 4);
        Stage(level, 1);
        Call(Play(), level == 2 || level == 4 ? "StartLevel1" : "StartLevel");
        RunFrames(1);
        lines.clear();
    }
    // Teleports the player's car; the physics world picks the move up at its next step.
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
    // Entered in one physics step, shown from the next one in which the car is still there.
    RunFrames(4);
    EXPECT_TRUE(BarShown());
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
    MoveCar(kStart);  // leaves the zone
    RunFrames(3);
    EXPECT_FALSE(BarShown());
    MoveCar(kZone);
    RunFrames(4);
    EXPECT_TRUE(BarShown());
    EXPECT_LT(Bar().fill, 0.1f);
}

TEST_F(ContactsTest, APausedBarDoesNotFillAndAFullOneStillCompletesOnTheNextFrame) {
    Run(3);
    Object("/Canvas/ParkingBar").SetActive(true);
    Call(Play(), "Pause");
    RunFrames(30);
    EXPECT_EQ(Bar().fill, 0.0f);
    Bar().fill = 1.0f;
    RunFrames(1);
    EXPECT_TRUE(Bar().once);
    EXPECT_EQ(Count("debug Sucess"), 1);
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
    // The car-switch button shows while the probe stays at the marker.
    EXPECT_EQ(Object("/Canvas/CarSwitchButton").transform().localScale(), Vec3(1, 1, 1));
    RunSeconds(5.5);
    EXPECT_FALSE(Active("/Canvas/LevelCompletePanel"));
    RunSeconds(0.6);
    EXPECT_TRUE(Active("/Canvas/LevelCompletePanel"));
    EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelLock), 3);
    // Leaving and coming back: the button hides and shows; the rule only logs again.
    Object("/Zones/LifterProbe").transform().SetPosition({-100, 50, 0});
    RunFrames(3);
    EXPECT_EQ(Object("/Canvas/CarSwitchButton").transform().localScale(), Vec3(0, 0, 0));
    Object("/Zones/LifterProbe").transform().SetPosition({-100, 40, 0});
    RunFrames(3);
    EXPECT_EQ(Object("/Canvas/CarSwitchButton").transform().localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(Count("debug complete"), 2);
    RunSeconds(7);
    EXPECT_EQ(Count("info analytics: level_started_GP_Success_2"), 1);
}

TEST_F(ContactsTest, TheHelicopterLandsInAFinishZoneAndCompletesAfterTheShot) {
    Run(3);
    PG03GamePlay& play = Play();
    play.mainPlayer = play.heli;
    Object("/Heli").AddComponent<engine::Rigidbody>().SetKinematic(true);
    Object("/Heli").AddComponent<engine::BoxCollider>();
    Object("/Heli").transform().SetPosition(kZone);
    RunFrames(3);
    EXPECT_EQ(Count("debug completed"), 1);
    EXPECT_TRUE(Manager::Instance().levelComplete);
    EXPECT_TRUE(Active("/Heli/RotateCam"));
    EXPECT_FALSE(Active("/Cameras/HeliCam"));
    RunSeconds(6.1);
    EXPECT_TRUE(Active("/Canvas/LevelCompletePanel"));
    // A car in the same zone does nothing on entry.
    EXPECT_EQ(Count("debug completed"), 1);
}

TEST_F(ContactsTest, TheTaskChainHandsLevelOneOverToTheLifterAfterTheFade) {
    Run(1);
    engine::Prefs::SetInt(keys::kCustomCar1, 3);
    ParkingBar& bar = Component<ParkingBar>("/Canvas/ParkingBar");
    Call(bar, "StartFading");
    EXPECT_EQ(Play().taskCounter, 1);
    RunSeconds(1.0);
    EXPECT_FALSE(Active("/PropCars/G4/C3"));
    RunSeconds(0.2);
    EXPECT_TRUE(Active("/PropCars/G4/C3"));
    EXPECT_TRUE(Play().lifterControllesOn);
    Call(bar, "StartFading");
    Call(bar, "StartFading");
    EXPECT_EQ(Play().taskCounter, 3);
    EXPECT_FALSE(Manager::Instance().levelComplete);
}

TEST_F(ContactsTest, TheTaskChainEndsLevelsThreeToFiveWithTheShotAndCountsElsewhere) {
    struct Case {
        int level;
        const char* anchor;
        bool ends;
    };
    for (const Case c : {Case{3, "/Cars/Car1/RotateCam", true}, Case{5, "/Truck/RotateCam", true},
                         Case{6, "", false}, Case{9, "", false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Run(c.level);
        Object("/Canvas/ParkingBar").SetActive(true);
        ParkingBar& bar = Component<ParkingBar>("/Canvas/ParkingBar");
        Call(bar, "StartFading");
        Call(bar, "StartFading");
        EXPECT_EQ(Play().taskCounter, 2);
        EXPECT_EQ(Manager::Instance().levelComplete, c.ends);
        if (c.ends) {
            EXPECT_TRUE(Active(c.anchor));
            EXPECT_FALSE(Component<engine::Image>("/Canvas/ParkingBar").enabled());
            EXPECT_FALSE(Component<engine::Image>("/Canvas/ParkingBar/Frame/Fill").enabled());
            Object("/Canvas/ParkingBar").SetActive(false);
            RunSeconds(6.1);
            EXPECT_EQ(Count("info analytics: level_started_GP_Success_" + std::to_string(c.level)), 1);
        }
    }
}

}  // namespace
}  // namespace game
