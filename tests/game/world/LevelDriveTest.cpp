// Levels played to a win: a driver steers the level's vehicle along its road in its own lane,
// past the traffic, to the bay, where the parking bar fills and the level completes. Level 1
// ends up the ramp on the lifter truck's deck; level 5 takes the lifter truck through the storm;
// level 8 winds down from the lookout to the depot.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "addons/vehicle/CarController.h"
#include "game/core/Manager.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_tests {
namespace {

using engine::Vec3;

constexpr float kLaneOffset = 2.4f;     // metres right of the centre line
constexpr float kLookAhead = 9.0f;

struct DriveCase {
    const char* name;
    int level;
    const char* road;      // the road mesh the lane follows
    std::size_t firstPoint;  // the lane point to aim at first
    Vec3 approach;         // a last point before the bay, straight in line with it
    Vec3 bay;
    float cruise;          // m/s on the road
    float minimumHeight;   // the parked vehicle stands at least this high (a truck deck)
    int lockBefore, lockAfter;  // "LevelLock" before the drive and after the win
};

void PrintTo(const DriveCase& c, std::ostream* out) { *out << c.name; }

// The road's centre line as its mesh lays it, moved into the right lane, then the approach.
std::vector<Vec3> Lane(const DriveCase& c) {
    std::ifstream in(WorldAssets() + "/prefabs/world/meshes/" + c.road + ".json");
    const nlohmann::json mesh = nlohmann::json::parse(in);
    std::vector<Vec3> centre;
    for (const auto& p : mesh["strip"]["points"]) centre.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    std::vector<Vec3> lane;
    for (std::size_t i = 0; i < centre.size(); ++i) {
        const std::size_t from = i + 1 < centre.size() ? i : i - 1;
        const Vec3 ahead = centre[from + 1] - centre[from];
        const Vec3 dir = glm::normalize(Vec3{ahead.x, 0, ahead.z});
        // The lane comes back to the middle over the last stretch before the approach.
        const float offset = i + 5 >= centre.size() ? 0.0f : kLaneOffset;
        lane.push_back(centre[i] + Vec3{dir.z, 0, -dir.x} * offset);
    }
    lane.push_back(c.approach);
    lane.push_back(c.bay);
    return lane;
}

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Pure pursuit: aim at the lane point a fixed distance beyond the last one reached.
struct Driver {
    std::vector<Vec3> lane;
    std::size_t next;
    Vec3 bay;
    float cruise;

    void Steer(engine::GameObject& vehicle, vehicle::CarController& controller) {
        const Vec3 at = vehicle.transform().position();
        while (next + 1 < lane.size() && Flat(at, lane[next]) < kLookAhead) ++next;
        const Vec3 forward = vehicle.transform().rotation() * Vec3{0, 0, 1};
        float turn = std::atan2(lane[next].x - at.x, lane[next].z - at.z) - std::atan2(forward.x, forward.z);
        while (turn > 3.14159265f) turn -= 6.2831853f;
        while (turn < -3.14159265f) turn += 6.2831853f;
        const float toBay = Flat(at, bay);
        const float speed = controller.CurrentSpeed() / 3.6f;
        if (toBay < 0.8f) {
            controller.SetInputOverride(0, speed > 0.2f ? 1.0f : 0.0f, 0);
            return;
        }
        // Slow for the bay and for sharp turns (turning round at the start).
        const float goal = toBay < 25.0f || std::abs(turn) > 0.6f ? 3.0f : cruise;
        const float throttle = speed < goal ? std::clamp((goal - speed) * 0.5f + 0.3f, 0.0f, 1.0f) : 0.0f;
        const float brake = speed > goal + 1.5f ? 0.6f : 0.0f;
        controller.SetInputOverride(throttle, brake, std::clamp(turn * 2.2f, -1.0f, 1.0f));
    }
};

class LevelDriveTest : public WorldFixture, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(LevelDriveTest, DrivingToTheBayParksTheVehicleAndWinsTheLevel) {
    const DriveCase& c = GetParam();
    engine::Prefs::SetInt("LevelLock", c.lockBefore);
    Stage(c.level);
    RunSeconds(1);
    Call(Play(), "StartLevel");
    engine::GameObject& vehicle = *Play().mainPlayer;
    auto* controller = vehicle.GetComponent<vehicle::CarController>();
    ASSERT_NE(controller, nullptr);
    Driver driver{Lane(c), c.firstPoint, c.bay, c.cruise};
    const bool ended = RunUntil(
        [&] {
            if (Manager::Instance().gameOver) return true;
            driver.Steer(vehicle, *controller);
            return Manager::Instance().levelComplete;
        },
        240);
    const Vec3 at = vehicle.transform().position();
    ASSERT_TRUE(ended) << "stuck at " << at.x << ", " << at.y << ", " << at.z << " aiming at point " << driver.next;
    EXPECT_FALSE(Manager::Instance().gameOver) << "crashed or drowned at " << at.x << ", " << at.y << ", " << at.z;
    EXPECT_TRUE(Logged("debug Sucess"));
    EXPECT_TRUE(Object("/Canvas/LevelCompletePanel").activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("LevelLock"), c.lockAfter);
    // Parked: some part of the vehicle inside the bay, standing on what carries it.
    EXPECT_LT(Flat(at, c.bay), 8.0f);
    EXPECT_GT(at.y, c.minimumHeight);
    EXPECT_EQ(Errors(), "");
}

const DriveCase kDrives[] = {
    // The lane begins behind the start; the truck's deck is 1.55 m up at the harbour.
    {"Level1UpTheRampOntoTheLifterTruck", 1, "HillRoad", 2, {-330.0f, 0.05f, -132.09f},
     {-344.22f, 2.241f, -132.073f}, 9.0f, 1.35f, 1, 2},
    // The truck starts facing the sea and turns round onto the coast road.
    {"Level5TheLifterTruckThroughTheStorm", 5, "CoastRoad", 0, {405.0f, 8.17f, -95.92f},
     {432.28f, 8.87f, -95.92f}, 11.0f, 8.0f, 5, 6},
    // Down from the lookout under the prop helicopter, round the hill to the depot; the lock
    // stays at the last level the selection offers.
    {"Level8DownFromTheLookoutToTheDepot", 8, "LookoutRoad", 2, {933.0f, 6.75f, 160.0f},
     {941.16f, 7.89f, 159.7f}, 9.0f, 6.0f, 7, 7},
};

INSTANTIATE_TEST_SUITE_P(Levels, LevelDriveTest, ::testing::ValuesIn(kDrives),
                         [](const ::testing::TestParamInfo<DriveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::world_tests
