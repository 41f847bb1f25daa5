// The generated gameplay world: each level stages on solid ground, its bay stands on ground
// where the level's table puts it, and the lifter carries its car into the lifter target.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "addons/vehicle/CarController.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/core/Manager.h"
#include "game/level/LevelTable.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_tests {
namespace {

using engine::Vec3;

struct LevelCase {
    int level;
    Vec3 start;
    Vec3 bay;      // where the parking target stands; unused on the lifter levels
    bool lifter;   // the level is played with the lifter, the player's car stays hidden
};
void PrintTo(const LevelCase& c, std::ostream* out) { *out << "level " << c.level; }

// The level table's starts and bays, which the generated world must carry.
std::vector<LevelCase> LevelCases() {
    std::vector<LevelCase> cases;
    for (const LevelEntry& entry : LevelTable()) {
        cases.push_back({entry.level, entry.start.position, entry.bay ? entry.bay->position : Vec3{}, entry.lifter});
    }
    return cases;
}

// The bay's trigger reaches 4 m above and below its centre: its ground must lie in that span.
constexpr float kBayReach = 4.0f;
// Starts may put a vehicle a little above the ground: it settles on its springs.
constexpr float kLargestDrop = 2.0f;

float Horizontal(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class WorldSceneTest : public WorldFixture {};

class WorldLevelTest : public WorldFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(WorldLevelTest, StagesOnGroundWithTheBayWhereTheTablePutsIt) {
    const LevelCase& c = GetParam();
    Stage(c.level);
    ASSERT_EQ(Errors(), "");
    engine::GameObject& player = *Play().mainPlayer;

    if (c.lifter) {
        EXPECT_FALSE(player.activeSelf());
        EXPECT_TRUE(Object("/DummyTruck/Arm/Lifted").GetChild(2).activeSelf()) << "car 3 of look slot 1 on the lifter";
        EXPECT_TRUE(Object("/LifterPoints/P4").activeSelf());
        EXPECT_TRUE(Object("/Markers/Indication1").activeSelf());
        RunSeconds(2);
        EXPECT_EQ(Errors(), "");
        return;
    }

    const float ground = GroundBelow(c.start + Vec3{0, 0.3f, 0}, 40);
    ASSERT_FALSE(std::isnan(ground)) << "nothing under the start";
    EXPECT_LE(c.start.y - ground, kLargestDrop);
    EXPECT_GE(c.start.y - ground, -0.3f);

    engine::GameObject& bay = *Play().parkingPoint;
    EXPECT_TRUE(bay.activeInHierarchy());
    EXPECT_NEAR(glm::length(bay.transform().position() - c.bay), 0.0f, 0.01f);
    const float bayGround = GroundBelow(c.bay + Vec3{0, kBayReach, 0}, 2 * kBayReach);
    EXPECT_FALSE(std::isnan(bayGround)) << "no ground within the bay's reach";

    RunSeconds(2);
    EXPECT_EQ(Errors(), "");
    const Vec3 at = player.transform().position();
    EXPECT_LT(Horizontal(at, c.start), 0.5f) << "the vehicle slid away from its start";
    EXPECT_GT(at.y, ground - 0.3f) << "the vehicle fell through the ground";
    EXPECT_LT(at.y, ground + 1.6f);
    auto* car = player.GetComponent<vehicle::CarController>();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->Grounded());
    EXPECT_LT(glm::length(player.GetComponent<engine::Rigidbody>()->velocity()), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, WorldLevelTest, ::testing::ValuesIn(LevelCases()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

// The prop truck as its model draws it, in the truck's own space: ground 0.6 m below its
// origin, the open deck from 3.2 m behind the origin to 3.4 m ahead and 1.5 m up, the cab's
// back from 3.55 m ahead.
constexpr float kTruckGround = 0.6f;
constexpr float kDeckTop = 1.5f;
constexpr float kDeckRear = -3.2f;
constexpr float kDeckFront = 3.4f;
constexpr float kCabBack = 3.55f;

std::vector<int> TruckLevels() {
    std::vector<int> levels;
    for (const LevelEntry& entry : LevelTable()) {
        if (entry.truck && !entry.lifter) levels.push_back(entry.level);
    }
    return levels;
}

class WorldTruckTest : public WorldFixture, public ::testing::WithParamInterface<int> {};

// A car-sized ball rolled along the truck just above its deck, from over the deck's rear end
// towards the cab, crosses the whole open deck and is stopped by the cab where the cab is drawn.
TEST_P(WorldTruckTest, TheCabStopsACarOverTheDeckOnlyWhereTheCabIsDrawn) {
    const int level = GetParam();
    Stage(level);
    ASSERT_EQ(Errors(), "");
    const LevelPose& truck = *LevelTable()[static_cast<std::size_t>(level - 1)].truck;
    const engine::Quat turn = engine::QuatFromEuler({0, truck.yaw, 0});
    const auto local = [&](float z) {
        return truck.position + turn * Vec3{0, kDeckTop + 0.8f - kTruckGround, z};
    };
    constexpr float kCarHalfHeight = 0.65f;
    const float from = kDeckRear + 0.2f;

    engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
    physics.Flush();
    engine::PhysicsWorld::RayHit hit;
    const engine::Rigidbody* player = Play().mainPlayer->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(physics.SphereCast(local(from), local(kCabBack + 3.0f), kCarHalfHeight, player, &hit))
        << "nothing stops a car at the cab";
    ASSERT_TRUE(hit.gameObject);
    EXPECT_EQ(hit.gameObject->name(), "TruckCab");
    EXPECT_GE(from + hit.distance + kCarHalfHeight, kDeckFront) << "stopped over the open deck";
    EXPECT_LE(from + hit.distance + kCarHalfHeight, kCabBack + 0.1f) << "went into the cab";
}

INSTANTIATE_TEST_SUITE_P(TruckLevels, WorldTruckTest, ::testing::ValuesIn(TruckLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

TEST_F(WorldSceneTest, TheLifterCarriesItsCarIntoTheLifterPointAndWinsTheLevel) {
    engine::Prefs::SetInt("LevelLock", 2);
    Stage(2);
    Call(Play(), "StartLevel1");
    RunFrames(1);
    ASSERT_TRUE(Object("/Canvas/LifterSlider").activeInHierarchy());
    Down("/Canvas/LifterSlider");
    auto* slider = Object("/Canvas/LifterSlider").GetComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    slider->SetValue(0.9f);
    EXPECT_TRUE(RunUntil([] { return Manager::Instance().levelComplete; }, 8));
    EXPECT_TRUE(Logged("debug complete"));
    EXPECT_TRUE(Object("/DummyTruck/RotateCam").activeSelf());
    // The lifter's probe stays in the target marker, but the level is won: no car-switch
    // button hands the car back behind the result.
    RunFrames(3);
    EXPECT_EQ(Object("/Canvas/CarSwitchButton").transform().localScale(), Vec3(0, 0, 0));
    // The fly-around shot, then the result.
    EXPECT_FALSE(Object("/Canvas/LevelCompletePanel").activeSelf());
    RunSeconds(6.1);
    EXPECT_TRUE(Object("/Canvas/LevelCompletePanel").activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("LevelLock"), 3);
    EXPECT_EQ(Errors(), "");
}

TEST_F(WorldSceneTest, ADragOnTheTouchPadTurnsTheLifterCamera) {
    Stage(2);
    Call(Play(), "StartLevel1");
    RunFrames(1);
    engine::GameObject& camera = Object("/Cameras/LifterCam");
    engine::GameObject& pad = *Play().touchPad;
    ASSERT_TRUE(pad.activeInHierarchy());
    // A spot of the screen that no control covers.
    const engine::Vec2 from = engine::Canvas::ScreenSize() * engine::Vec2(0.4f, 0.55f);
    ASSERT_EQ(events->Raycast(from), &pad);
    const float pitchBefore = camera.transform().eulerAngles().x;
    events->Deliver({engine::PointerAction::Kind::Down, 0, from});
    for (int step = 1; step <= 30; ++step) {
        events->Deliver({engine::PointerAction::Kind::Move, 0, from - engine::Vec2(0, 8.0f * step)});
        RunFrames(1);
    }
    events->Deliver({engine::PointerAction::Kind::Up, 0, from - engine::Vec2(0, 240)});
    const float pitchAfter = camera.transform().eulerAngles().x;
    EXPECT_GT(std::abs(std::remainder(pitchAfter - pitchBefore, 360.0f)), 1.0f) << "the camera did not pitch";
    // Still facing the prop truck in yaw.
    const Vec3 toTruck = Object("/DummyTruck").transform().position() - camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    EXPECT_GT(glm::dot(glm::normalize(Vec3(forward.x, 0, forward.z)), glm::normalize(Vec3(toTruck.x, 0, toTruck.z))),
              0.999f);
    EXPECT_EQ(pad.transform().localEulerAngles(), Vec3(0, 0, 0)) << "the pad itself must not turn";
    EXPECT_EQ(Errors(), "");
}

// Before the briefing closes (no drive input yet) the driving camera already waits behind the
// staged vehicle, at that vehicle's own distances, with a clear line of sight to it.
struct CameraCase {
    int level;
    float distance, height;
};
void PrintTo(const CameraCase& c, std::ostream* out) {
    *out << "level " << c.level << ", " << c.distance << " m back, " << c.height << " m up";
}

class WorldCameraTest : public WorldFixture, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(WorldCameraTest, TheDrivingCameraWaitsBehindTheStagedVehicle) {
    const CameraCase& c = GetParam();
    Stage(c.level);
    RunFrames(2);
    engine::GameObject& vehicle = *Play().mainPlayer;
    const Vec3 at = vehicle.transform().position();
    const Vec3 camera = Object("/Cameras/MCam").transform().position();
    const Vec3 offset = camera - at;
    EXPECT_NEAR(Horizontal(camera, at), c.distance, 0.5f);
    EXPECT_NEAR(offset.y, c.height, 0.5f);
    EXPECT_LT(glm::dot(offset, vehicle.transform().forward()), 0.0f) << "not behind";
    // Nothing stands between the camera and the vehicle: the prop helicopter of the later
    // levels is kept clear of the sight line (its airframe is at least 3 m away from it).
    engine::GameObject& heli = Object("/DummyHeli");
    if (heli.activeInHierarchy()) {
        const Vec3 airframe = Object("/DummyHeli/Airframe").transform().position();
        const Vec3 look = at + Vec3(0, 1, 0);
        const float t = std::clamp(glm::dot(airframe - camera, look - camera) / glm::dot(look - camera, look - camera),
                                   0.0f, 1.0f);
        EXPECT_GT(glm::length(camera + (look - camera) * t - airframe), 3.0f);
    }
    EXPECT_EQ(Errors(), "");
}

const CameraCase kCameras[] = {
    {1, 7.5f, 2.8f},
    {5, 15.0f, 5.0f},  // the lifter truck's own distances
    {8, 7.5f, 2.8f},   // the prop helicopter hangs just behind the start
};

INSTANTIATE_TEST_SUITE_P(Starts, WorldCameraTest, ::testing::ValuesIn(kCameras),
                         [](const ::testing::TestParamInfo<CameraCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

TEST_F(WorldSceneTest, TheStormLevelsTurnOnRainStormLightAndStormSky) {
    Stage(9);
    EXPECT_TRUE(Object("/Cameras/MCam/Rain").activeSelf());
    EXPECT_TRUE(Object("/RainLight").activeSelf());
    EXPECT_FALSE(Object("/NormalLight").activeSelf());
    EXPECT_FALSE(Object("/DummyTruck").activeSelf());
    EXPECT_TRUE(Object("/DummyHeli").activeSelf());
    EXPECT_EQ(Errors(), "");
}

TEST_F(WorldSceneTest, PausingShowsThePausePanelsAdsAndResumingTheSmartBanner) {
    Stage(1);
    Call(Play(), "StartLevel");
    RunFrames(1);
    Call(Play(), "Pause");
    RunFrames(1);
    EXPECT_TRUE(Object("/Canvas/PausePanel").activeSelf());
    EXPECT_TRUE(Logged("info ads: show interstitial 4"));
    Call(Play(), "Resume");
    RunFrames(1);
    EXPECT_FALSE(Object("/Canvas/PausePanel").activeSelf());
    EXPECT_TRUE(Logged("info ads: show banner 2"));
    EXPECT_EQ(Errors(), "");
}

// Where a losing move puts the level 1 car: the sea beside the harbour, or the lane of the
// oncoming traffic car a few metres in front of it, driving on into it.
struct LossCase {
    const char* name;
    bool intoTraffic;
    Vec3 spot;  // used when not into traffic
};
void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }

class WorldLossTest : public WorldFixture, public ::testing::WithParamInterface<LossCase> {};

TEST_P(WorldLossTest, TheLevelIsLostOnce) {
    const LossCase& c = GetParam();
    Stage(1);
    RunSeconds(1);
    Call(Play(), "StartLevel");
    engine::GameObject& player = *Play().mainPlayer;
    Vec3 spot = c.spot;
    engine::Quat facing = player.transform().rotation();
    if (c.intoTraffic) {
        engine::Transform& traffic = Object("/Hurdles/Level1/Traffic1/Car").transform();
        const Vec3 ahead = traffic.rotation() * Vec3{0, 0, 1};
        spot = traffic.position() + ahead * 14.0f + Vec3{0, 0.3f, 0};
        facing = engine::QuatFromEuler({0, traffic.eulerAngles().y + 180.0f, 0});
    }
    player.transform().SetPosition(spot);
    player.transform().SetRotation(facing);
    // Traffic stops short of a car standing in its lane: the player drives on into it.
    if (c.intoTraffic) {
        auto* controller = player.GetComponent<vehicle::CarController>();
        ASSERT_NE(controller, nullptr);
        controller->SetInputOverride(1, 0, 0);
    }
    EXPECT_TRUE(RunUntil([] { return Manager::Instance().gameOver; }, 6)) << c.name;
    RunSeconds(1);
    EXPECT_TRUE(Object("/Canvas/GameOverPanel").activeSelf());
    EXPECT_EQ(c.intoTraffic ? 1 : 0, static_cast<int>(std::count(lines.begin(), lines.end(), "info vibrate")));
    EXPECT_EQ(Errors(), "");
}

const LossCase kLosses[] = {
    {"DrivingIntoTheSea", false, {-392.0f, 1.5f, -130.0f}},
    {"MeetingTheOncomingTraffic", true, {}},
};

INSTANTIATE_TEST_SUITE_P(LevelOne, WorldLossTest, ::testing::ValuesIn(kLosses),
                         [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::world_tests
