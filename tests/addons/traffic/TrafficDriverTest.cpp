// Traffic cars on their loops, in the real engine and physics world: they follow the lane and
// face their way, keep their distance to what stands ahead, and queue instead of overlapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "addons/traffic/TrafficDriver.h"
#include "addons/traffic/TrafficTypes.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace traffic {
namespace {

using engine::Vec3;

constexpr double kDt = 1.0 / 60.0;
constexpr float kHalfLength = 2.1f;  // the fixture cars' boxes are 4.2 m long
constexpr float kGap = 4.0f;         // the gap every fixture car keeps

class TrafficDriverTest : public engine::physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        RegisterTrafficTypes(engine::TypeRegistry::Get());
    }
    TrafficDriver& Driver(const std::string& name) { return Get<TrafficDriver>("/" + name); }
    Vec3 Position(const std::string& name) { return Object("/" + name).transform().position(); }
    static float Yaw(const engine::GameObject& object) {
        const Vec3 f = object.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // How many contacts `object` heard from `other` (the ground's do not count).
    static long Contacts(const std::string& object, const std::string& other) {
        const std::string prefix = object + ":CollisionEnter:" + other + ":";
        const auto& lines = engine::physicstest::ContactRecorder::Lines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    static float YawChange(float from, float to) {
        float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
        return std::abs(d);
    }
};

// ---- following the loop -----------------------------------------------------------------------

struct LoopCase {
    const char* car;
    float cruise;
    float straightYaw;  // the heading of its first stretch
    float topHeight;    // the highest point of its loop
};
void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.car; }

class FollowsTheLoop : public TrafficDriverTest, public ::testing::WithParamInterface<LoopCase> {};

// The flat car drives through a trigger gate across its lane; the hill car climbs a 16 % ramp to
// a plateau and comes back down; the third car sinks through the ground at its lane's end and
// comes back under it, out of sight. None may ever slow: a trigger is not in the way, and
// neither is the road ahead on a slope nor the ground it passes through.
TEST_P(FollowsTheLoop, AtCruiseSpeedFacingItsWayThroughTheBends) {
    const LoopCase& c = GetParam();
    ASSERT_TRUE(Load("traffic/loop.json"));
    const engine::GameObject& object = Object(std::string("/") + c.car);
    TrafficDriver& driver = Driver(c.car);
    ASSERT_TRUE(driver.driving());
    float yaw = Yaw(object);
    float highest = -1e9f;
    float travelled = 0;
    float straightSeen = 0;
    for (int frame = 0; frame < 60 * 25; ++frame) {
        const float before = driver.distanceAlong();
        RunFrames(1, kDt);
        ASSERT_FLOAT_EQ(driver.currentSpeed(), c.cruise) << "slowed at " << driver.distanceAlong() << " m";
        travelled += std::fmod(driver.distanceAlong() - before + driver.loopLength(), driver.loopLength());
        const Vec3 at = object.transform().position();
        const Vec3 onLoop = driver.PointAt(driver.distanceAlong());
        ASSERT_LT(glm::length(at - onLoop), 1e-3f);
        highest = std::max(highest, at.y);
        // Through the bends it turns a little each frame, never in one jump (out of sight,
        // under the ground, it may turn round at once).
        const float now = Yaw(object);
        if (at.y > -1.0f) {
            ASSERT_LT(YawChange(yaw, now), 6.0f) << "at " << driver.distanceAlong() << " m";
        }
        yaw = now;
        // On the first stretch, clear of its bends by a car's length, it faces straight along it.
        const float d = driver.distanceAlong();
        if (d > kHalfLength + 0.1f && d < 40.0f - kHalfLength - 0.1f) {
            EXPECT_LT(YawChange(c.straightYaw, now), 0.01f) << "at " << d << " m";
            straightSeen += 1;
        }
    }
    EXPECT_NEAR(travelled, c.cruise * 25.0f, 0.05f);
    EXPECT_GT(straightSeen, 0);
    EXPECT_NEAR(highest, c.topHeight, 0.01f);
    EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Loops, FollowsTheLoop,
                         ::testing::Values(LoopCase{"Flat", 10, 0, 0}, LoopCase{"Hill", 8, 0, 6.4f}, LoopCase{"Under", 10, 0, 0}),
                         [](const auto& info) { return std::string(info.param.car); });

// ---- queueing ---------------------------------------------------------------------------------

// Metres between the back of `ahead` and the front of `behind` on the fixture's first stretch.
float Between(const Vec3& ahead, const Vec3& behind) { return (ahead.z - kHalfLength) - (behind.z + kHalfLength); }

// What stands in the lane: a car (a dynamic body) or a wall (scenery), with the same back.
struct BlockCase {
    const char* obstacle;
    const char* other;  // the fixture's other obstacle, put away first
};
void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.obstacle; }

class Queues : public TrafficDriverTest, public ::testing::WithParamInterface<BlockCase> {};

// Something stands in the lane. The slow leader stops `gap` short of it, the fast follower
// catches up, follows and stops `gap` behind the leader; nobody touches what stands there and
// the two never overlap. Once it is gone both drive on.
TEST_P(Queues, BehindWhatStandsInTheLaneAndDrivesOnWhenItIsGone) {
    const BlockCase& c = GetParam();
    ASSERT_TRUE(Load("traffic/queue.json"));
    Object(std::string("/") + c.other).SetActive(false);
    TrafficDriver& leader = Driver("Leader");
    TrafficDriver& follower = Driver("Follower");
    const float standingBack = 90.0f - kHalfLength;
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 25; ++frame) {
        RunFrames(1, kDt);
        const float between = Between(Position("Leader"), Position("Follower"));
        closest = std::min(closest, between);
        ASSERT_GT(between, kGap - 0.1f) << "frame " << frame;
        ASSERT_GT(standingBack - (Position("Leader").z + kHalfLength), kGap - 0.1f) << "frame " << frame;
    }
    EXPECT_EQ(leader.currentSpeed(), 0.0f);
    EXPECT_EQ(follower.currentSpeed(), 0.0f);
    EXPECT_NEAR(standingBack - (Position("Leader").z + kHalfLength), kGap, 0.25f);
    EXPECT_NEAR(Between(Position("Leader"), Position("Follower")), kGap, 0.25f);
    EXPECT_LT(closest, kGap + 0.25f) << "the follower never caught up";
    EXPECT_EQ(Contacts("StandingCar", "Leader"), 0);

    Object(std::string("/") + c.obstacle).SetActive(false);
    const float leaderWas = leader.distanceAlong(), followerWas = follower.distanceAlong();
    for (int frame = 0; frame < 60 * 8; ++frame) {
        RunFrames(1, kDt);
        ASSERT_GT(Between(Position("Leader"), Position("Follower")), kGap - 0.1f) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(leader.currentSpeed(), 6.0f);
    EXPECT_GT(follower.currentSpeed(), 0.0f);
    EXPECT_GT(leader.distanceAlong() - leaderWas, 30.0f);
    EXPECT_GT(follower.distanceAlong() - followerWas, 30.0f);
    EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Obstacles, Queues,
                         ::testing::Values(BlockCase{"StandingCar", "Wall"}, BlockCase{"Wall", "StandingCar"}),
                         [](const auto& info) { return std::string(info.param.obstacle); });

// The same scene and frames give the same places, to the last bit.
TEST_F(TrafficDriverTest, SameFramesGiveTheSamePlaces) {
    auto run = [&] {
        EXPECT_TRUE(Load("traffic/queue.json"));
        Object("/Wall").SetActive(false);
        std::vector<float> seen;
        for (int frame = 0; frame < 60 * 14; ++frame) {
            RunFrames(1, kDt);
            seen.push_back(Driver("Leader").distanceAlong());
            seen.push_back(Driver("Follower").distanceAlong());
            seen.push_back(Yaw(Object("/Follower")));
        }
        return seen;
    };
    const std::vector<float> first = run();
    RestartEngine();
    engine::physicstest::ContactRecorder::Lines().clear();
    EXPECT_EQ(run(), first);
}

// ---- contacts and bad loops -------------------------------------------------------------------

// A car that stands beside the lane, out of the look ahead but in the way of the traffic car's
// side, is met: the moving kinematic body still makes contacts (the game's loss rule needs them).
TEST_F(TrafficDriverTest, BrushesACarBesideItsLane) {
    ASSERT_TRUE(Load("traffic/contact.json"));
    RunSeconds(4, kDt);
    EXPECT_GE(Contacts("Bystander", "Passing"), 1);
    EXPECT_TRUE(Errors().empty());
}

// A loop needs two waypoints: each car short of them says so once, names itself and stays put.
TEST_F(TrafficDriverTest, ACarWithoutALoopStaysPutWithOneErrorLine) {
    ASSERT_TRUE(Load("traffic/short.json"));
    const struct {
        const char* car;
        const char* line;
    } cases[] = {
        {"NoWaypoints", "TrafficDriver.Awake on /NoWaypoints: needs at least two waypoints, has 0; the car stays where it is"},
        {"OneWaypoint", "TrafficDriver.Awake on /OneWaypoint: needs at least two waypoints, has 1; the car stays where it is"},
    };
    std::vector<Vec3> before;
    for (const auto& c : cases) before.push_back(Position(c.car));
    RunSeconds(2, kDt);
    ASSERT_EQ(Errors().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Errors()[i], cases[i].line);
        EXPECT_FALSE(Driver(cases[i].car).driving());
        EXPECT_EQ(Position(cases[i].car), before[i]) << cases[i].car;
    }
}

}  // namespace
}  // namespace traffic
