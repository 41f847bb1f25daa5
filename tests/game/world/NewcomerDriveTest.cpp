// Level 1 driven by keyboard as a first-time player drives it: every quarter second they look
// down the road and decide, holding W on the straights and letting go for the bends, tapping or
// holding A and D to keep to the road, S for the bay, short presses of W up the truck ramp
// (scripts/newcomer_drive.py writes the same drive as an input script). The car ends parked on
// the lifter truck in well under two minutes.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "addons/vehicle/CarController.h"
#include "engine/input/Input.h"
#include "game/core/Manager.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_tests {
namespace {

using engine::Vec3;

constexpr double kStep = 0.25;       // seconds between decisions
constexpr float kLookAhead = 12.0f;  // metres down the road the player looks
constexpr float kNearBay = 30.0f;
constexpr float kRoadKmh = 32, kBendKmh = 18, kBayKmh = 10, kRampKmh = 6;
constexpr double kNewcomerSeconds = 120;

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The route point `ahead` metres beyond the route's nearest point to `at`.
Vec3 Aim(const std::vector<Vec3>& route, Vec3 at, float ahead) {
    float best = 1e9f;
    std::size_t from = 0;
    Vec3 foot = route.front();
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const Vec3 a = route[i], b = route[i + 1];
        const float length2 = std::max((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z), 1e-9f);
        const float t = std::clamp(((at.x - a.x) * (b.x - a.x) + (at.z - a.z) * (b.z - a.z)) / length2, 0.0f, 1.0f);
        const Vec3 p = a + (b - a) * t;
        if (Flat(p, at) < best) {
            best = Flat(p, at);
            from = i;
            foot = p;
        }
    }
    for (std::size_t i = from; i + 1 < route.size(); ++i) {
        const float left = Flat(foot, route[i + 1]);
        if (left >= ahead) return foot + (route[i + 1] - foot) * (ahead / left);
        ahead -= left;
        foot = route[i + 1];
    }
    return route.back();
}

float Bearing(Vec3 from, Vec3 to) { return std::atan2(to.x - from.x, to.z - from.z); }

// The largest turn of the road within `distance` metres ahead, degrees.
float BendAhead(const std::vector<Vec3>& route, Vec3 at, float distance) {
    const float first = Bearing(Aim(route, at, 1), Aim(route, at, 6));
    float worst = 0;
    for (float step = 6; step < distance; step += 5) {
        const Vec3 c = Aim(route, at, step), d = Aim(route, at, step + 5);
        if (Flat(c, d) < 1) break;
        worst = std::max(worst, std::abs(glm::degrees(std::remainder(Bearing(c, d) - first, 2 * glm::pi<float>()))));
    }
    return worst;
}

// The keys the player holds over the next step, with how long each is held.
std::map<std::string, double> Decide(const std::vector<Vec3>& route, Vec3 at, float yawDegrees, float kmh) {
    const float toBay = Flat(at, route.back());
    const Vec3 aim = Aim(route, at, toBay > kNearBay ? kLookAhead : 5.0f);
    const float error = glm::degrees(std::remainder(Bearing(at, aim) - glm::radians(yawDegrees), 2 * glm::pi<float>()));
    std::map<std::string, double> keys;
    if (std::abs(error) > 3) keys[error > 0 ? "D" : "A"] = kStep * std::clamp(std::abs(error) / 25.0, 0.4, 1.0);
    float target = kRoadKmh;
    if (toBay < 1.2f) target = 0;
    else if (toBay < 16) target = kRampKmh;
    else if (toBay < kNearBay) target = kBayKmh;
    else if (BendAhead(route, at, 30) > 35) target = kBendKmh;
    if (kmh < target - 1.5f) keys["W"] = target > kRampKmh ? kStep : kStep * 0.6;
    else if (kmh > target + 6 || (target == 0 && kmh > 0.5f))
        keys["S"] = kStep * (target == 0 || kmh > target + 12 ? 1.0 : 0.5);
    return keys;
}

class NewcomerDriveTest : public WorldFixture {
protected:
    static std::vector<Vec3> Route() {
        std::ifstream in(WorldAssets() + "/prefabs/world/Routes.json");
        const nlohmann::json routes = nlohmann::json::parse(in);
        std::vector<Vec3> points;
        for (const auto& p : routes["levels"]["1"]["points"])
            points.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        return points;
    }
};

TEST_F(NewcomerDriveTest, KeyboardDriveOfLevelOneParksOnTheTruckInUnderTwoMinutes) {
    Stage(1);
    RunSeconds(1);
    Call(Play(), "StartLevel");
    RunSeconds(1);  // a second to read the screen
    engine::GameObject& car = *Play().mainPlayer;
    auto* controller = car.GetComponent<vehicle::CarController>();
    ASSERT_NE(controller, nullptr);
    const std::vector<Vec3> route = Route();
    double driven = 1;
    while (driven < 180 && !Manager::Instance().levelComplete && !Manager::Instance().gameOver) {
        const std::map<std::string, double> keys =
            Decide(route, car.transform().position(), car.transform().eulerAngles().y, controller->CurrentSpeed());
        for (const auto& [key, held] : keys) engine::Input::SetKey(key, true);
        for (double t = 0; t < kStep - 1e-6; t += 1.0 / 60) {
            for (const auto& [key, held] : keys)
                if (t >= held - 1e-6) engine::Input::SetKey(key, false);
            RunFrames(1);
        }
        for (const auto& [key, held] : keys) engine::Input::SetKey(key, false);
        driven += kStep;
    }
    const Vec3 at = car.transform().position();
    ASSERT_TRUE(Manager::Instance().levelComplete)
        << "not parked after " << driven << " s, at " << at.x << ", " << at.y << ", " << at.z;
    EXPECT_FALSE(Manager::Instance().gameOver);
    EXPECT_LT(driven, kNewcomerSeconds);
    EXPECT_GT(at.y, 1.35f);  // up on the truck's deck
    RunSeconds(7);           // the fly-around, then the result
    EXPECT_EQ(Lines("info level stars ").size(), 1u);
    EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace game::world_tests
