// The raycast vehicle on its own, driven by code: a chassis box on four wheels over a flat ground.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physicstest {
namespace {

constexpr float kMass = 1200;
constexpr float kRestLength = 0.3f;
constexpr float kRadius = 0.34f;
constexpr float kMountHeight = 0.35f;

class RaycastVehicleTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ASSERT_TRUE(Load("queries.json"));
        RunFrames(1);
    }

    Rigidbody& Chassis() const { return *Object("/Chassis").GetComponent<Rigidbody>(); }

    // A small car: front wheels steer, springs and grip as a road car's; side forces roll it by
    // `rollInfluence` of what they would at the tyres.
    bool BuildCar(RaycastVehicle& vehicle, float rollInfluence = 0.05f) const {
        PhysicsWorld::Get().Flush();  // a body enabled since the last step is built now
        VehicleTuning tuning;
        tuning.suspensionStiffness = 40;
        tuning.suspensionCompression = 4;
        tuning.suspensionDamping = 5;
        tuning.maxSuspensionTravelCm = kRestLength * 150;
        tuning.frictionSlip = 2.2f;
        tuning.maxSuspensionForce = kMass * 9.81f * 3;
        std::vector<VehicleWheel> wheels;
        for (const Vec3 mount : {Vec3(-0.8f, kMountHeight, 1.3f), Vec3(0.8f, kMountHeight, 1.3f),
                                 Vec3(-0.8f, kMountHeight, -1.3f), Vec3(0.8f, kMountHeight, -1.3f)}) {
            VehicleWheel wheel;
            wheel.connection = mount;
            wheel.suspensionRestLength = kRestLength;
            wheel.radius = kRadius;
            wheel.front = mount.z > 0;
            wheel.rollInfluence = rollInfluence;
            wheels.push_back(wheel);
        }
        return vehicle.Build(Chassis(), tuning, wheels);
    }

    // Sets every wheel: engine force on the rear ones, the same brake impulse and the given
    // steering on the front ones.
    static void Drive(RaycastVehicle& vehicle, float rearForce, float brake, float steering) {
        for (int i = 0; i < vehicle.wheelCount(); ++i) {
            vehicle.SetEngineForce(i, i >= 2 ? rearForce : 0.0f);
            vehicle.SetBrake(i, brake);
            vehicle.SetSteering(i, i < 2 ? steering : 0.0f);
        }
    }

    Vec3 Travelled(const Vec3& from) const { return Object("/Chassis").transform().position() - from; }
};

struct DriveCase {
    const char* name;
    float rearForce;  // newtons at each rear wheel
    float steering;   // radians at the front wheels
    float minForward; // metres along +z after three seconds (negative: backwards)
    float maxForward;
    float minSide;    // metres along +x
    float maxSide;
};
void PrintTo(const DriveCase& c, std::ostream* out) { *out << c.name; }

class RaycastVehicleDrives : public RaycastVehicleTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(RaycastVehicleDrives, MovesTheWayItsWheelsPushAndPoint) {
    const DriveCase& c = GetParam();
    RaycastVehicle vehicle;
    ASSERT_TRUE(BuildCar(vehicle));
    RunSeconds(1);  // settle on the springs
    const Vec3 start = Object("/Chassis").transform().position();
    Drive(vehicle, c.rearForce, 0, c.steering);
    RunSeconds(3);
    const Vec3 moved = Travelled(start);
    EXPECT_GT(moved.z, c.minForward);
    EXPECT_LT(moved.z, c.maxForward);
    EXPECT_GT(moved.x, c.minSide);
    EXPECT_LT(moved.x, c.maxSide);
    EXPECT_EQ(vehicle.wheelsInContact(), 4);
}

// 2 x 1,500 N on 1,200 kg is 2.5 m/s^2: about 11 m in three seconds, less the tyres' losses.
INSTANTIATE_TEST_SUITE_P(
    Flat, RaycastVehicleDrives,
    ::testing::Values(DriveCase{"StandsWithoutEngineForce", 0, 0, -0.05f, 0.05f, -0.05f, 0.05f},
                      DriveCase{"RollsForwardUnderEngineForce", 1500, 0, 7, 12, -0.2f, 0.2f},
                      DriveCase{"RollsBackUnderNegativeForce", -1500, 0, -12, -7, -0.2f, 0.2f},
                      DriveCase{"SteeredRightBendsTowardsPlusX", 1500, 0.4f, 3, 12, 1, 8},
                      DriveCase{"SteeredLeftBendsTowardsMinusX", 1500, -0.4f, 3, 12, -8, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastVehicleTest, BrakesToAStandstill) {
    RaycastVehicle vehicle;
    ASSERT_TRUE(BuildCar(vehicle));
    Drive(vehicle, 1500, 0, 0);
    RunSeconds(3);
    ASSERT_GT(vehicle.currentSpeedKmHour(), 20);
    const float speed = glm::length(Chassis().velocity());
    ASSERT_NEAR(vehicle.currentSpeedKmHour(), speed * 3.6f, 0.5f);
    // 9,000 N over the four wheels, as an impulse per internal step.
    const float step = 1.0f / 50.0f / static_cast<float>(PhysicsWorld::Get().substeps());
    Drive(vehicle, 0, 9000.0f / 4 * step, 0);
    RunSeconds(3);
    EXPECT_LT(glm::length(Chassis().velocity()), 0.1f);
    EXPECT_LT(std::abs(vehicle.currentSpeedKmHour()), 0.4f);
}

// Gravity tilted by `degrees` about x stands in for a slope of that grade under the flat ground.
void TiltGravity(float degrees) {
    const float a = glm::radians(degrees);
    PhysicsWorld::Get().SetGravity({0, -9.81f * std::cos(a), -9.81f * std::sin(a)});
}

struct HoldCase {
    const char* name;
    float holdForce;           // newtons
    float brake;               // newton-seconds per wheel and internal step
    float minDrift, maxDrift;  // metres down the slope in ten seconds
};
void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }

class RaycastVehicleHolds : public RaycastVehicleTest, public ::testing::WithParamInterface<HoldCase> {};

// On a 10 degree slope (steeper than any ramp of the game) braked wheels alone let the chassis
// creep down by a step of gravity every step; the hold keeps it where it stands.
TEST_P(RaycastVehicleHolds, ChassisOnASlope) {
    const HoldCase& c = GetParam();
    RaycastVehicle vehicle;
    ASSERT_TRUE(BuildCar(vehicle));
    Drive(vehicle, 0, c.brake, 0);
    vehicle.SetHold(c.holdForce);
    EXPECT_EQ(vehicle.holding(), c.holdForce > 0);
    RunSeconds(1);
    TiltGravity(10);
    RunSeconds(1);
    const Vec3 start = Object("/Chassis").transform().position();
    RunSeconds(10);
    const float drift = -Travelled(start).z;
    EXPECT_GE(drift, c.minDrift);
    EXPECT_LE(drift, c.maxDrift);
    EXPECT_EQ(vehicle.wheelsInContact(), 4);
}

INSTANTIATE_TEST_SUITE_P(Slope, RaycastVehicleHolds,
                         ::testing::Values(HoldCase{"BrakedOnlyCreepsDown", 0, 30, 0.05f, 100},
                                           HoldCase{"HeldStaysPut", 9000, 30, -0.02f, 0.02f},
                                           HoldCase{"HeldWithoutBrakesStaysPut", 9000, 0, -0.02f, 0.02f},
                                           HoldCase{"TooWeakAHoldGivesWay", 500, 0, 1, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// Gravity tilted sideways leans the chassis on its springs as a turn does (with the tyres' side
// forces rolling it fully); the anti-roll bars take most of that lean away.
TEST_F(RaycastVehicleTest, AntiRollBarsKeepTheChassisUprightUnderASideForce) {
    auto leanWith = [&](float antiRoll) {
        RestartEngine();
        EXPECT_TRUE(Load("queries.json"));
        RunFrames(1);
        RaycastVehicle vehicle;
        EXPECT_TRUE(BuildCar(vehicle, 1.0f));
        vehicle.SetAntiRoll(antiRoll);
        Drive(vehicle, 0, 30, 0);
        RunSeconds(1);
        PhysicsWorld::Get().SetGravity({6, -9.81f, 0});
        RunSeconds(3);
        return glm::degrees(std::asin(std::abs(Object("/Chassis").transform().right().y)));
    };
    const float free = leanWith(0);
    const float barred = leanWith(kMass * 40);
    EXPECT_GT(free, 1.0f);
    EXPECT_LT(barred, free * 0.5f);
}

TEST_F(RaycastVehicleTest, WheelsTouchTheGroundColliderAndHangTheirRadiusAboveIt) {
    RaycastVehicle vehicle;
    ASSERT_TRUE(BuildCar(vehicle));
    RunSeconds(2);
    const Collider* ground = Object("/Ground").GetComponent<Collider>();
    ASSERT_EQ(vehicle.wheelCount(), 4);
    for (int i = 0; i < vehicle.wheelCount(); ++i) {
        const WheelContact contact = vehicle.wheel(i);
        EXPECT_TRUE(contact.inContact) << i;
        EXPECT_EQ(contact.collider.Get(), ground) << i;
        EXPECT_NEAR(contact.point.y, 0, 1e-3f) << i;
        EXPECT_GT(contact.normal.y, 0.999f) << i;
        EXPECT_GT(contact.suspensionLength, 0) << i;
        EXPECT_LT(contact.suspensionLength, kRestLength + 1e-4f) << i;
        Vec3 hub;
        Quat turn;
        ASSERT_TRUE(vehicle.WheelPose(i, hub, turn));
        EXPECT_NEAR(hub.y, kRadius, 0.01f) << i;
        EXPECT_NEAR(hub.z - Object("/Chassis").transform().position().z, i < 2 ? 1.3f : -1.3f, 0.01f) << i;
    }
}

TEST_F(RaycastVehicleTest, WheelsOutOfRangeReadEmptyAndAreLeftAlone) {
    RaycastVehicle vehicle;
    ASSERT_TRUE(BuildCar(vehicle));
    RunSeconds(1);
    for (const int index : {-1, 4, 1000}) {
        vehicle.SetEngineForce(index, 1e6f);
        vehicle.SetBrake(index, 1e6f);
        vehicle.SetSteering(index, 1);
        EXPECT_FALSE(vehicle.wheel(index).inContact) << index;
        Vec3 position{7, 7, 7};
        Quat rotation;
        EXPECT_FALSE(vehicle.WheelPose(index, position, rotation)) << index;
        EXPECT_EQ(position, Vec3(7, 7, 7)) << index;
    }
    RunSeconds(1);
    EXPECT_LT(glm::length(Chassis().velocity()), 0.05f);
}

TEST_F(RaycastVehicleTest, LeavesTheWorldWithItsChassisAndBuildsAgainOnIt) {
    RaycastVehicle unbuilt;
    EXPECT_FALSE(unbuilt.built());
    EXPECT_EQ(unbuilt.wheelCount(), 0);

    RaycastVehicle vehicle;
    ASSERT_TRUE(BuildCar(vehicle));
    EXPECT_TRUE(vehicle.RunsOn(Chassis()));
    Chassis().SetEnabled(false);
    EXPECT_FALSE(vehicle.RunsOn(Chassis()));
    EXPECT_FALSE(BuildCar(vehicle));  // not simulated: nothing to hang the wheels on
    EXPECT_FALSE(vehicle.built());

    Chassis().SetEnabled(true);
    ASSERT_TRUE(BuildCar(vehicle));
    EXPECT_TRUE(vehicle.RunsOn(Chassis()));
    RunSeconds(1);
    EXPECT_EQ(vehicle.wheelsInContact(), 4);
    vehicle.Release();
    EXPECT_FALSE(vehicle.RunsOn(Chassis()));
    RunSeconds(1);
    EXPECT_EQ(vehicle.wheelsInContact(), 0);
}

}  // namespace
}  // namespace engine::physicstest
