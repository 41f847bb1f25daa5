#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/objects/ParkingBar.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace game {
namespace {

using engine::Vec3;

class ParkingBarTest : public fixtures::ObjectsFixture {
protected:
    static ParkingBar& Bar() { return Component<ParkingBar>("/Canvas/ParkingBar"); }
    static engine::Transform& Inner() { return Object("/Canvas/ParkingBar/Frame/Fill").transform(); }
    static void ShowBar() { Object("/Canvas/ParkingBar").SetActive(true); }
    static bool Shot(const std::string& anchor) { return Active(anchor + "/RotateCam"); }
    int Successes(int level) const { return Count("info analytics: level_started_GP_Success_" + std::to_string(level)); }
};

// How the bar reaches full and completes, at a few rates and frame times.
struct FillCase {
    const char* name;
    float speed;
    double dt;
    float startFill;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class ParkingBarFillTest : public ParkingBarTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ParkingBarFillTest, CompletesOnTheFrameAfterItFirstReachesFull) {
    const FillCase& c = GetParam();
    PlayLevel(3);
    ShowBar();
    Bar().speed = c.speed;
    Bar().fill = c.startFill;
    int frames = 0;
    while (Bar().fill < 1.0f && frames < 10000) {
        RunFrames(1, c.dt);
        ++frames;
    }
    // 1/speed seconds for a full bar, to within a frame.
    EXPECT_NEAR(frames * c.dt, (1.0 - c.startFill) / c.speed, c.dt + 1e-4);
    // That frame shows the unclamped value and completes nothing yet.
    EXPECT_NEAR(Bar().fill, c.startFill + c.speed * static_cast<float>(frames * c.dt), 1e-3);
    EXPECT_EQ(Inner().localScale(), Vec3(Bar().fill, 1, 1));
    EXPECT_FALSE(Bar().once);
    EXPECT_FALSE(Logged("debug Sucess"));
    EXPECT_FALSE(Play().mainPlayer->GetComponent<engine::Rigidbody>()->isKinematic());

    RunFrames(1, c.dt);
    EXPECT_TRUE(Bar().once);
    EXPECT_EQ(Bar().fill, 1.0f);
    EXPECT_EQ(Inner().localScale(), Vec3(1, 1, 1));
    EXPECT_TRUE(Play().mainPlayer->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(Count("debug Sucess"), 1);
    EXPECT_TRUE(Active("/Canvas/LevelCompletePanel"));
    EXPECT_EQ(Successes(3), 1);

    // Done: later frames leave it alone.
    RunFrames(30, c.dt);
    EXPECT_EQ(Bar().fill, 1.0f);
    EXPECT_EQ(Count("debug Sucess"), 1);
    EXPECT_EQ(Successes(3), 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, ParkingBarFillTest,
                         ::testing::Values(FillCase{"HalfPerSecond", 0.5f, 1.0 / 60, 0},
                                           FillCase{"TwoPerSecondAtThirtyFrames", 2.0f, 1.0 / 30, 0},
                                           FillCase{"StepFrom98To103", 3.0f, 1.0 / 60, 0.98f}),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(ParkingBarTest, ShowingTheBarAgainStartsItFromEmpty) {
    PlayLevel(3);
    ShowBar();
    ASSERT_TRUE(RunUntil([] { return Bar().fill >= 0.9f; }, 3));
    Object("/Canvas/ParkingBar").SetActive(false);
    ShowBar();
    EXPECT_EQ(Bar().fill, 0.0f);
    EXPECT_EQ(Inner().localScale(), Vec3(0, 1, 1));
    EXPECT_FALSE(Bar().once);
}

TEST_F(ParkingBarTest, APausedBarDoesNotFillAndAFullOneStillCompletesOnTheNextFrame) {
    PlayLevel(3);
    ShowBar();
    Call(Play(), "Pause");
    RunFrames(30);
    EXPECT_EQ(Bar().fill, 0.0f);
    Bar().fill = 1.0f;
    RunFrames(1);
    EXPECT_TRUE(Bar().once);
    EXPECT_EQ(Count("debug Sucess"), 1);
}

// A loss is never turned into a win afterwards, whichever way it was lost.
TEST_F(ParkingBarTest, AfterALossAFullBarNeitherCompletesNorUnlocks) {
    for (const char* loss : {"GameOver", "TimeOver"}) {
        SCOPED_TRACE(loss);
        PlayLevel(3);
        engine::Prefs::SetInt(keys::kLevelLock, 3);
        Call(Play(), loss);
        ShowBar();
        Bar().fill = 1.0f;
        RunSeconds(2);
        EXPECT_FALSE(Bar().once);
        EXPECT_FALSE(Manager::Instance().levelComplete);
        EXPECT_FALSE(Active("/Canvas/LevelCompletePanel"));
        EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelLock), 3);
        EXPECT_EQ(Successes(3), 0);
        EXPECT_FALSE(Logged("debug Sucess"));
        // The task chain's own ending holds back as well.
        Call(Bar(), "CheckForComplete");
        EXPECT_FALSE(Manager::Instance().levelComplete);
        EXPECT_FALSE(Shot("/Cars/Car1"));
    }
}

// What three finished tasks do, level by level.
enum class Chain { HandOver, Shot, CountOnly };

struct ChainCase {
    int level;
    Chain chain;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << "level " << c.level; }

class TaskChainTest : public ParkingBarTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(TaskChainTest, ThreeFinishedTasks) {
    const ChainCase& c = GetParam();
    PlayLevel(c.level);
    // The lifter levels hand the player a car first; the chain runs while driving.
    if (c.level == 2 || c.level == 4) Call(Play(), "ChangeControllesToCar");
    engine::Prefs::SetInt(keys::kCustomCar1, 3);
    engine::Prefs::SetInt(keys::kCustomCar2, 5);
    // Shown but standing still, so that only the chain can end the level.
    ShowBar();
    Bar().speed = 0;
    engine::GameObject& player = *Play().mainPlayer;
    Call(Bar(), "StartFading");
    EXPECT_EQ(Play().taskCounter, 1);
    RunSeconds(1.0);
    const float fade = Component<engine::CanvasGroup>("/Canvas/Fade").alpha;
    const bool handOver = c.chain == Chain::HandOver;
    EXPECT_EQ(fade > 0, handOver) << "fade alpha " << fade;
    // The hand-over waits 1.1 s for the fade to cover it.
    const std::string liftedCar = c.level == 1 ? "/PropCars/G4/C3" : "/PropCars/G5/C5";
    if (handOver) {
        EXPECT_FALSE(Active(liftedCar));
    }
    RunSeconds(0.2);
    EXPECT_EQ(Play().lifterControllesOn, handOver);
    if (handOver) {
        EXPECT_TRUE(Active(liftedCar));
        EXPECT_FALSE(Active("/Canvas/ParkingBar"));
        EXPECT_EQ(Active("/Markers/Lic2"), c.level == 2);
        // Level 2 hides the driven car: its copy stands on the lifter.
        EXPECT_EQ(player.activeSelf(), c.level == 1);
    }
    EXPECT_EQ(Manager::Instance().levelComplete, c.chain == Chain::Shot);
    EXPECT_EQ(Shot(player.Path()), c.chain == Chain::Shot);
    EXPECT_FALSE(Shot("/DummyTruck"));

    // The second task of level 1 only resets the bar's image.
    Inner().SetLocalScale({0.7f, 1, 1});
    Call(Bar(), "StartFading");
    EXPECT_EQ(Inner().localScale().x, c.level == 1 ? 0.0f : 0.7f);
    Call(Bar(), "StartFading");
    EXPECT_EQ(Play().taskCounter, 3);

    RunSeconds(4.5);
    EXPECT_EQ(Successes(c.level), 0);
    RunSeconds(0.5);
    EXPECT_EQ(Successes(c.level), c.chain == Chain::Shot ? 1 : 0);
    RunSeconds(3);
    EXPECT_EQ(Successes(c.level), c.chain == Chain::Shot ? 1 : 0);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, TaskChainTest,
                         ::testing::Values(ChainCase{1, Chain::HandOver}, ChainCase{2, Chain::HandOver},
                                           ChainCase{3, Chain::Shot}, ChainCase{4, Chain::Shot},
                                           ChainCase{5, Chain::Shot}, ChainCase{6, Chain::CountOnly},
                                           ChainCase{7, Chain::CountOnly}, ChainCase{8, Chain::CountOnly},
                                           ChainCase{9, Chain::CountOnly}, ChainCase{10, Chain::CountOnly}),
                         [](const ::testing::TestParamInfo<ChainCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

// The fly-around shot of the task chain, called directly on every level: its anchor, the bar's
// images, and a single result six seconds later however often it is asked for.
TEST_F(ParkingBarTest, TheShotIsAnchoredByLevelAndEndsTheLevelOnce) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayLevel(level);
        ShowBar();
        const bool onTruck = level == 1 || level == 2 || level == 7 || level == 8;
        const std::string anchor = onTruck ? "/DummyTruck" : Play().mainPlayer->Path();
        Bar().speed = 0;
        Call(Bar(), "CheckForComplete");
        Call(Bar(), "CheckForComplete");
        EXPECT_TRUE(Manager::Instance().levelComplete);
        EXPECT_TRUE(Shot(anchor));
        EXPECT_FALSE(Active("/Cameras/MCam"));
        EXPECT_EQ(Object("/Canvas/ControlBt").transform().localScale(), Vec3(0, 0, 0));
        EXPECT_TRUE(Active("/Canvas/ParkingBar"));
        EXPECT_FALSE(Component<engine::Image>("/Canvas/ParkingBar").enabled());
        EXPECT_FALSE(Component<engine::Image>("/Canvas/ParkingBar/Frame/Fill").enabled());
        RunSeconds(5.9);
        EXPECT_FALSE(Active("/Canvas/LevelCompletePanel") || Active("/Canvas/GameCompletePanel"));
        RunSeconds(0.2);
        EXPECT_TRUE(Active("/Canvas/LevelCompletePanel") || Active("/Canvas/GameCompletePanel"));
        RunSeconds(6.5);
        EXPECT_EQ(Successes(level), 1);
    }
}

// A slot car number out of the model group's range stops the hand-over with one error line:
// the bar image is reset (the step before), nothing else changes and nothing crashes.
TEST_F(ParkingBarTest, AnOutOfRangeSlotCarStopsTheHandOverWithAnErrorLine) {
    for (const int level : {1, 2}) {
        for (const int car : {0, 6, -1, INT_MIN, INT_MAX}) {
            SCOPED_TRACE("level " + std::to_string(level) + " car " + std::to_string(car));
            PlayLevel(level);
            if (level == 2) Call(Play(), "ChangeControllesToCar");
            engine::Prefs::SetInt(level == 1 ? keys::kCustomCar1 : keys::kCustomCar2, car);
            ShowBar();
            Bar().speed = 0;
            Inner().SetLocalScale({0.5f, 1, 1});
            Call(Bar(), "StartFading");
            RunSeconds(1.2);
            const std::vector<std::string> errors = ErrorLines();
            ASSERT_EQ(errors.size(), 1u) << Errors();
            EXPECT_NE(errors[0].find("ParkingBar"), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find("CheckForNextTask"), std::string::npos) << errors[0];
            EXPECT_EQ(Inner().localScale().x, 0.0f);
            EXPECT_FALSE(Play().lifterControllesOn);
            EXPECT_FALSE(Active("/Markers/Lic2"));
            EXPECT_TRUE(Active("/Canvas/ParkingBar"));
            EXPECT_TRUE(Play().mainPlayer->activeSelf());
        }
    }
}

}  // namespace
}  // namespace game
