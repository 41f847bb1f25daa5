#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "addons/vehicle/CameraChangeControl.h"
#include "addons/vehicle/CarCameraRig.h"
#include "addons/vehicle/CarController.h"
#include "addons/vehicle/ControlInputs.h"
#include "addons/vehicle/VehicleSettings.h"
#include "engine/input/Input.h"
#include "engine/input/Rumble.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/PointerEventData.h"

namespace vehicle {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr double kDt = 1.0 / 60.0;

class CarControllerTest : public engine::physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ASSERT_TRUE(Load("driving.json"));
        RunSeconds(1.0);  // settle on the springs
    }
    CarController& Drive(const std::string& name) {
        CarController& car = Get<CarController>("/" + name);
        car.SetDriveInput(true);
        return car;
    }
    // Runs until `done` holds or `limit` seconds pass; returns the seconds taken (limit if never).
    template <class F>
    double RunUntil(double limit, F&& done) {
        double t = 0;
        while (t < limit && !done()) {
            RunFrames(1, kDt);
            t += kDt;
        }
        return t;
    }
    static float Heading(const GameObject& object) {
        const Vec3 f = object.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    static float Upright(const GameObject& object) { return object.transform().up().y; }
};

struct AccelerationCase {
    const char* vehicle;
    float kmh;
    double minSeconds, maxSeconds;
};
void PrintTo(const AccelerationCase& c, std::ostream* out) {
    *out << c.vehicle << " to " << c.kmh << " km/h in " << c.minSeconds << ".." << c.maxSeconds << " s";
}

class Acceleration : public CarControllerTest, public ::testing::WithParamInterface<AccelerationCase> {};

TEST_P(Acceleration, ReachesTheSpeedInAFewSecondsOnFlatGround) {
    const AccelerationCase& c = GetParam();
    CarController& car = Drive(c.vehicle);
    car.SetInputOverride(1, 0, 0);
    const double seconds = RunUntil(20, [&] { return car.ForwardSpeed() >= c.kmh; });
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    const GameObject& object = Object(std::string("/") + c.vehicle);
    EXPECT_GT(Upright(object), 0.99f);
    EXPECT_NEAR(object.transform().position().x, c.vehicle == std::string("Car") ? 0.0f : 40.0f, 0.5f);  // straight
    EXPECT_TRUE(car.Grounded());
}

INSTANTIATE_TEST_SUITE_P(Vehicles, Acceleration,
                         ::testing::Values(AccelerationCase{"Car", 40, 2.0, 6.0}, AccelerationCase{"Truck", 30, 3.0, 10.0}),
                         [](const auto& info) { return std::string(info.param.vehicle); });

TEST_F(CarControllerTest, BrakesFirmlyFromFiftyKmh) {
    CarController& car = Drive("Car");
    car.SetInputOverride(1, 0, 0);
    RunUntil(15, [&] { return car.ForwardSpeed() >= 50; });
    ASSERT_GE(car.ForwardSpeed(), 50);
    const Vec3 start = Object("/Car").transform().position();
    car.SetInputOverride(0, 1, 0);
    const double seconds = RunUntil(10, [&] { return car.CurrentSpeed() < 1.0f; });
    const float distance = glm::length(Object("/Car").transform().position() - start);
    EXPECT_LT(seconds, 3.0);
    EXPECT_LT(distance, 20.0f);
    EXPECT_GT(distance, 8.0f);  // firm, not a wall
    EXPECT_GT(Upright(Object("/Car")), 0.98f);
}

TEST_F(CarControllerTest, BrakeHeldAtAStandstillReverses) {
    CarController& car = Drive("Car");
    car.SetInputOverride(0, 1, 0);
    RunSeconds(3);
    EXPECT_LT(car.ForwardSpeed(), -8.0f);
    EXPECT_GE(car.ForwardSpeed(), -car.reverseSpeed - 2.0f);
    EXPECT_LT(Object("/Car").transform().position().z, -3.0f);
    // Gas while rolling back brakes first, then drives forward.
    car.SetInputOverride(1, 0, 0);
    RunSeconds(3);
    EXPECT_GT(car.ForwardSpeed(), 5.0f);
}

TEST_F(CarControllerTest, SteersSmoothlyAtLowSpeed) {
    CarController& car = Drive("Car");
    car.SetInputOverride(0.5f, 0, 0);
    RunUntil(10, [&] { return car.ForwardSpeed() >= 15; });
    const float before = Heading(Object("/Car"));
    car.SetInputOverride(0.3f, 0, 1);
    // The wheels turn over a few frames, not at once.
    RunFrames(3, kDt);
    EXPECT_GT(car.SteerAngle(), 0.0f);
    EXPECT_LT(car.SteerAngle(), car.maxSteerAngle * 0.6f);
    RunSeconds(3);
    const float turned = std::remainder(Heading(Object("/Car")) - before, 360.0f);
    EXPECT_GT(turned, 60.0f);  // a right turn (positive heading)
    EXPECT_GT(Upright(Object("/Car")), 0.97f);
    EXPECT_TRUE(car.Grounded());
    EXPECT_LT(car.CurrentSpeed(), 40.0f);
}

TEST_F(CarControllerTest, DoesNotFlipOnAKerb) {
    CarController& car = Drive("Car");
    GameObject& object = Object("/Car");
    // Line up in front of the kerb (it runs at yaw 30 across x = -40, z = 60) and hit it at speed.
    object.transform().SetPosition({-40, 0.3f, 40});
    object.transform().SetEulerAngles({0, 0, 0});
    RunFrames(1, kDt);
    car.SetInputOverride(1, 0, 0);
    RunUntil(10, [&] { return object.transform().position().z > 75; });
    EXPECT_GT(object.transform().position().z, 75.0f);
    car.SetInputOverride(0, 1, 0);
    RunSeconds(3);
    EXPECT_GT(Upright(object), 0.95f);
    EXPECT_TRUE(car.Grounded());
}

// Held by the game for a moment (a respawn, a pause) and handed back, then left standing
// longer than a body takes to fall asleep: the gas still moves it.
TEST_F(CarControllerTest, DrivesAfterBeingHeldKinematicAndLeftStanding) {
    CarController& car = Drive("Car");
    auto& body = Get<engine::Rigidbody>("/Car");
    body.SetKinematic(true);
    RunFrames(1, kDt);
    body.SetKinematic(false);
    RunSeconds(4);
    const Vec3 start = Object("/Car").transform().position();
    car.SetInputOverride(1, 0, 0);
    RunSeconds(2);
    EXPECT_GT(car.ForwardSpeed(), 10.0f);
    EXPECT_GT(glm::length(Object("/Car").transform().position() - start), 5.0f);
}

TEST_F(CarControllerTest, DriveInputOffIgnoresInputAndHoldsStill) {
    CarController& car = Get<CarController>("/Car");
    ControlInputs::Set("Gas", 1);
    engine::Input::SetKey("W", true);
    const Vec3 start = Object("/Car").transform().position();
    RunSeconds(2);
    EXPECT_LT(glm::length(Object("/Car").transform().position() - start), 0.05f);
    EXPECT_LT(car.CurrentSpeed(), 0.2f);
    // Switched on, the same held controls drive it.
    car.SetDriveInput(true);
    RunSeconds(2);
    EXPECT_GT(car.ForwardSpeed(), 10.0f);
    // Off again while rolling: it comes to a stop and stays.
    car.SetDriveInput(false);
    RunSeconds(4);
    EXPECT_LT(car.CurrentSpeed(), 0.5f);
}

struct ControlCase {
    const char* control;
    const char* key;
    const char* axis;     // a virtual axis that does the same
    float axisValue;
    float expectForward;  // sign of the forward speed after two seconds
    float expectSteer;    // sign of the steering angle
};
void PrintTo(const ControlCase& c, std::ostream* out) {
    *out << c.control << " / key " << c.key << " / axis " << c.axis << " " << c.axisValue;
}

class Controls : public CarControllerTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(Controls, OnScreenControlsAndKeysDriveTheCar) {
    const ControlCase& c = GetParam();
    const char* sources[] = {" control", " key", " axis"};
    for (int source = 0; source < 3; ++source) {
        RestartEngine();
        engine::Input::Reset();
        ControlInputs::Reset();
        ASSERT_TRUE(Load("driving.json"));
        RunSeconds(0.5);
        CarController& car = Drive("Car");
        if (source == 0) ControlInputs::Set(c.control, 1);
        else if (source == 1) engine::Input::SetKey(c.key, true);
        else engine::Input::SetAxis(c.axis, c.axisValue);
        RunSeconds(2);
        const float forward = car.ForwardSpeed();
        const std::string where = std::string(c.control) + sources[source];
        if (c.expectForward > 0) {
            EXPECT_GT(forward, 5.0f) << where;
        } else if (c.expectForward < 0) {
            EXPECT_LT(forward, -3.0f) << where;
        } else {
            EXPECT_LT(std::abs(forward), 1.0f) << where;
        }
        if (c.expectSteer > 0) {
            EXPECT_GT(car.SteerAngle(), 20.0f) << where;
        } else if (c.expectSteer < 0) {
            EXPECT_LT(car.SteerAngle(), -20.0f) << where;
        } else {
            EXPECT_EQ(car.SteerAngle(), 0.0f) << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Controls,
                         ::testing::Values(ControlCase{"Gas", "W", "Gamepad righttrigger", 1, 1, 0},
                                           ControlCase{"Brake", "S", "Gamepad lefttrigger", 1, -1, 0},
                                           ControlCase{"Right", "D", "Horizontal", 1, 0, 1},
                                           ControlCase{"Left", "A", "Horizontal", -1, 0, -1}),
                         [](const auto& info) { return std::string(info.param.control); });

TEST_F(CarControllerTest, ControlInputsKeepValuesBetweenZeroAndOne) {
    ControlInputs::Set("Gas", 1.7f);
    ControlInputs::Set("Brake", -2);
    ControlInputs::Set("Left", std::nanf(""));
    EXPECT_EQ(ControlInputs::Get("Gas"), 1.0f);
    EXPECT_EQ(ControlInputs::Get("Brake"), 0.0f);
    EXPECT_EQ(ControlInputs::Get("Left"), 0.0f);
    EXPECT_EQ(ControlInputs::Get("Never"), 0.0f);
}

TEST_F(CarControllerTest, SettingsGiveTheRatesOrTheDefaults) {
    Get<VehicleSettings>("/Settings").inputRiseRate = 4;
    EXPECT_EQ(VehicleSettings::Rates().rise, 4.0f);
    Object("/Settings").SetActive(false);
    EXPECT_EQ(VehicleSettings::Rates().rise, InputRates{}.rise);
    EXPECT_EQ(VehicleSettings::Rates().fall, InputRates{}.fall);
}

TEST_F(CarControllerTest, CameraFollowsTheDrivenVehicleInThreeViews) {
    CarCameraRig& rig = Get<CarCameraRig>("/MainCamera");
    GameObject& camera = Object("/MainCamera");
    GameObject& truck = Object("/Truck");
    // No vehicle driven: the authored target (the car).
    RunFrames(2, kDt);
    EXPECT_EQ(rig.Followed(), &Object("/Car"));
    // The truck is driven: the camera goes behind it.
    Drive("Truck");
    RunFrames(2, kDt);
    EXPECT_EQ(rig.Followed(), &truck);
    const Vec3 truckPosition = truck.transform().position();
    Vec3 offset = camera.transform().position() - truckPosition;
    EXPECT_NEAR(offset.y, rig.behindHeight, 0.3f);
    EXPECT_NEAR(glm::length(Vec3(offset.x, 0, offset.z)), rig.behindDistance, 0.3f);
    EXPECT_LT(offset.z, 0.0f);  // behind: the truck faces +z

    struct ViewCase {
        int view;
        float height, distance;
    };
    engine::PointerEventData tap;
    CameraChangeControl& button = Get<CameraChangeControl>("/ChangeCameraButton");
    button.OnPointerClick(tap);
    RunFrames(1, kDt);
    EXPECT_EQ(rig.view, 1);
    offset = camera.transform().position() - truck.transform().position();
    EXPECT_NEAR(offset.y, rig.highHeight, 0.3f);
    EXPECT_NEAR(glm::length(Vec3(offset.x, 0, offset.z)), rig.highDistance, 0.3f);
    button.OnPointerClick(tap);
    RunFrames(1, kDt);
    EXPECT_EQ(rig.view, 2);
    EXPECT_NEAR(glm::length(camera.transform().position() - truck.transform().TransformPoint(rig.bonnetOffset)), 0.0f, 0.05f);
    EXPECT_GT(glm::dot(camera.transform().forward(), truck.transform().forward()), 0.99f);
    button.OnPointerClick(tap);
    RunFrames(1, kDt);
    EXPECT_EQ(rig.view, 0);
    // The camera looks at the vehicle from behind while it drives off.
    Get<CarController>("/Truck").SetInputOverride(1, 0, 0);
    RunSeconds(4);
    const Vec3 toTruck = glm::normalize(truck.transform().position() - camera.transform().position());
    EXPECT_GT(glm::dot(camera.transform().forward(), toTruck), 0.98f);
    EXPECT_LT(glm::length(truck.transform().position() - camera.transform().position()), rig.behindDistance + 4.0f);
}

// A vehicle's own switched-off rig gives its follow distances; with nothing driven and the
// authored target gone, the camera still follows the vehicle standing in the scene.
TEST_F(CarControllerTest, CameraTakesEachVehiclesOwnDistancesAndFollowsAStagedVehicle) {
    CarCameraRig& rig = Get<CarCameraRig>("/MainCamera");
    GameObject& camera = Object("/MainCamera");
    GameObject& truck = Object("/Truck");
    CarCameraRig& own = truck.AddComponent<CarCameraRig>();
    own.SetEnabled(false);
    own.behindDistance = 14.0f;
    own.behindHeight = 4.5f;
    Object("/Car").SetActive(false);
    RunFrames(2, kDt);
    ASSERT_EQ(rig.Followed(), &truck) << "the only vehicle left, though nobody drives it";
    const Vec3 offset = camera.transform().position() - truck.transform().position();
    EXPECT_NEAR(offset.y, 4.5f, 0.3f);
    EXPECT_NEAR(glm::length(Vec3(offset.x, 0, offset.z)), 14.0f, 0.3f);
    Object("/Truck").SetActive(false);
    RunFrames(1, kDt);
    EXPECT_EQ(rig.Followed(), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(CarControllerTest, WheelVisualsStayAtTheirCorners) {
    CarController& car = Drive("Car");
    car.SetInputOverride(1, 0, 0.5f);
    RunSeconds(2);
    GameObject& object = Object("/Car");
    const Vec3 local = object.transform().InverseTransformPoint(Object("/Car/WheelFR").transform().position());
    EXPECT_NEAR(local.x, 0.8f, 0.05f);
    EXPECT_NEAR(local.z, 1.3f, 0.05f);
    EXPECT_LT(local.y, 0.35f);  // hanging below the spring mount
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vehicle

namespace vehicle {
namespace {

float Heading(const GameObject& object) {
    const Vec3 f = object.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// A road car as the game's cars are set up (mass, body box, wheel corners, springs), on flat
// ground with a ramp as steep as the truck ramps of the game (1.5 m over 9 m, 9.5 degrees) at
// x = 30 rising towards +z, and a wall at x = -30 across z = -3.5.
class ParkingTest : public engine::physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::Input::Reset();
        ControlInputs::Reset();
        ASSERT_TRUE(Load("parking.json"));
        RunSeconds(1.0);
        car().SetDriveInput(true);
    }
    void TearDown() override {
        engine::Input::Reset();
        ControlInputs::Reset();
        PhysicsTest::TearDown();
    }
    CarController& car() const { return Get<CarController>("/Car"); }
    GameObject& body() const { return Object("/Car"); }
    // Puts the car at the foot of the ramp, facing up it.
    void ToRampFoot() {
        body().transform().SetPosition({30, 0.3f, -14});
        RunSeconds(1);
    }
    bool OnRamp() const {
        const Vec3 p = body().transform().position();
        return std::abs(p.x - 30) < 2 && p.z > -6 && p.y > 0.5f;
    }
    // Gas `throttle` until the car is well up the ramp (or 30 s pass).
    void CreepUpTheRamp(float throttle) {
        car().SetInputOverride(throttle, 0, 0);
        double t = 0;
        while (body().transform().position().z < 2 && t < 30) {
            RunFrames(1, kDt);
            t += kDt;
        }
    }
    template <class F>
    void RunUntil(F&& done, double limit) {
        for (double t = 0; t < limit && !done(); t += kDt) RunFrames(1, kDt);
    }
    // Runs with the override until the car goes `kmh` forwards, then coasts on a key input.
    void ReachSpeed(float kmh) {
        car().SetInputOverride(1, 0, 0);
        double t = 0;
        while (car().ForwardSpeed() < kmh && t < 20) {
            RunFrames(1, kDt);
            t += kDt;
        }
        car().ClearInputOverride();
    }
};

struct HoldCase {
    const char* name;
    const char* key;  // held after the gas is let go, or null
};
void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }

class HoldsOnTheRamp : public ParkingTest, public ::testing::WithParamInterface<HoldCase> {};

// Crept up the ramp and let go: the car stops and stays where it stopped, without sliding back
// or shivering, until the gas moves it on.
TEST_P(HoldsOnTheRamp, ForTenSecondsWithinAFewCentimetres) {
    const HoldCase& c = GetParam();
    ToRampFoot();
    CreepUpTheRamp(0.2f);
    ASSERT_TRUE(OnRamp());
    car().ClearInputOverride();
    if (c.key) engine::Input::SetKey(c.key, true);
    RunSeconds(2);
    EXPECT_TRUE(car().Held());
    const Vec3 parked = body().transform().position();
    float farthest = 0;
    for (int second = 0; second < 10; ++second) {
        RunSeconds(1);
        farthest = std::max(farthest, glm::length(body().transform().position() - parked));
    }
    EXPECT_LT(farthest, 0.03f);
    EXPECT_LT(car().CurrentSpeed(), 0.1f);
    if (c.key) engine::Input::SetKey(c.key, false);
    // Gas lets it go: on up the ramp.
    engine::Input::SetKey("W", true);
    RunSeconds(1);
    EXPECT_FALSE(car().Held());
    EXPECT_GT(body().transform().position().z, parked.z + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Ramp, HoldsOnTheRamp,
                         ::testing::Values(HoldCase{"NoInput", nullptr}, HoldCase{"Handbrake", "Space"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CreepCase {
    const char* name;
    bool ramp;
    float gas, brake;
    float minKmh, maxKmh;  // forward speed after four seconds (negative: backwards)
};
void PrintTo(const CreepCase& c, std::ostream* out) { *out << c.name; }

class Creeps : public ParkingTest, public ::testing::WithParamInterface<CreepCase> {};

// A light touch on a pedal moves the car off at walking pace, on the flat and up the ramp
// alike; the brake pedal at a standstill backs up, never faster than the reverse speed.
TEST_P(Creeps, AtWalkingPaceFromALightTouch) {
    const CreepCase& c = GetParam();
    if (c.ramp) {
        ToRampFoot();
        CreepUpTheRamp(0.2f);
        ASSERT_TRUE(OnRamp());
        car().SetInputOverride(0, 0, 0);
        RunSeconds(1);
    }
    car().SetInputOverride(c.gas, c.brake, 0);
    RunSeconds(4);
    EXPECT_GE(car().ForwardSpeed(), c.minKmh);
    EXPECT_LE(car().ForwardSpeed(), c.maxKmh);
    if (c.ramp) {
        EXPECT_TRUE(OnRamp());
    }
}

INSTANTIATE_TEST_SUITE_P(Pedals, Creeps,
                         ::testing::Values(CreepCase{"LightGasOnTheFlat", false, 0.15f, 0, 3.5f, 6.5f},
                                           CreepCase{"LightGasUpTheRamp", true, 0.15f, 0, 3.0f, 6.5f},
                                           CreepCase{"LightBrakeBacksUp", false, 0, 0.15f, -6.5f, -3.5f},
                                           CreepCase{"FullBrakeBacksUpAtTheCap", false, 0, 1, -12.5f, -10.0f},
                                           CreepCase{"FullGasGoesBeyondWalkingPace", false, 1, 0, 25, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SteerCase {
    const char* name;
    float kmh;
    float minLock, maxLock;  // the wheels' angle with the key held, degrees
};
void PrintTo(const SteerCase& c, std::ostream* out) { *out << c.name; }

class SteersByKey : public ParkingTest, public ::testing::WithParamInterface<SteerCase> {};

// A steering key turns the wheels in at the steering rate and lets them back at the faster
// return rate; the lock is full at walking pace and narrows with speed, so a tap at road speed
// corrects the line by a few degrees instead of throwing the car round.
TEST_P(SteersByKey, RampsToTheLockOfItsSpeedAndReturnsToTheCentre) {
    const SteerCase& c = GetParam();
    if (c.kmh > 0) ReachSpeed(c.kmh);
    engine::Input::SetKey("D", true);
    RunFrames(6, kDt);  // 0.1 s: part of the way
    const float early = car().SteerAngle();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, c.maxLock * 0.5f);
    RunFrames(54, kDt);  // 1 s in all: at the lock
    EXPECT_GE(car().SteerAngle(), c.minLock);
    EXPECT_LE(car().SteerAngle(), c.maxLock);
    engine::Input::SetKey("D", false);
    RunFrames(6, kDt);
    EXPECT_GT(car().SteerAngle(), 0.0f);
    RunFrames(12, kDt);  // 0.3 s after letting go: centred, quicker than it turned in
    EXPECT_EQ(car().SteerAngle(), 0.0f);
    if (c.kmh > 20) {
        // A 0.2 s tap at road speed: a small correction.
        const float before = Heading(body());
        engine::Input::SetKey("D", true);
        RunFrames(12, kDt);
        engine::Input::SetKey("D", false);
        RunSeconds(1);
        const float turned = std::remainder(Heading(body()) - before, 360.0f);
        EXPECT_GT(turned, 0.5f);
        EXPECT_LT(turned, 5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, SteersByKey,
                         ::testing::Values(SteerCase{"Standstill", 0, 32.9f, 33.1f},
                                           SteerCase{"WalkingPace", 6, 32.9f, 33.1f},
                                           SteerCase{"TownSpeed", 30, 12, 18}, SteerCase{"RoadSpeed", 60, 9, 13}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stick steers as it points, at once and in proportion, with no ramp.
TEST_F(ParkingTest, StickSteersAsItPoints) {
    for (const float stick : {0.5f, -0.25f, 1.0f}) {
        engine::Input::SetAxis("Horizontal", stick);
        RunFrames(2, kDt);
        EXPECT_NEAR(car().SteerAngle(), stick * car().maxSteerAngle, 0.01f) << stick;
    }
    // A steering key held with it wins: digital, ramped from where the wheels are.
    engine::Input::SetKey("A", true);
    RunFrames(2, kDt);
    EXPECT_LT(car().SteerAngle(), car().maxSteerAngle);
    EXPECT_GT(car().SteerAngle(), 0.0f);
}

struct KnockCase {
    const char* name;
    float kmh;                       // speed into the wall
    float start;                     // metres from the wall it sets off
    float minStrength, maxStrength;  // of the rumble asked for; 0 and 0: none
};
void PrintTo(const KnockCase& c, std::ostream* out) { *out << c.name; }

class RumblesOnContact : public ParkingTest, public ::testing::WithParamInterface<KnockCase> {};

// Driven into the wall, the car asks the controller for a rumble as strong as the knock: none
// for a nudge, more the faster it hits.
TEST_P(RumblesOnContact, WithAStrengthThatGrowsWithTheImpulse) {
    const KnockCase& c = GetParam();
    engine::Rumble::Reset();
    body().transform().SetPosition({-30, 0.3f, -1.3f + c.start});
    body().transform().SetEulerAngles({0, 180, 0});
    RunSeconds(1);
    ReachSpeed(c.kmh);
    RunUntil([&] { return body().transform().position().z < -1 || car().CurrentSpeed() < 0.5f; }, 20);
    RunSeconds(0.5);
    const std::optional<engine::RumbleRequest> rumble = engine::Rumble::Last();
    EXPECT_GT(Get<engine::physicstest::ContactRecorder>("/Car").hardestImpulse, 0.0f) << "never met the wall";
    if (c.maxStrength == 0) {
        EXPECT_FALSE(rumble.has_value()) << rumble->strength;
        return;
    }
    ASSERT_TRUE(rumble.has_value());
    EXPECT_GE(rumble->strength, c.minStrength);
    EXPECT_LE(rumble->strength, c.maxStrength);
    EXPECT_GT(rumble->seconds, 0.1f);
    engine::Rumble::Reset();
}

INSTANTIATE_TEST_SUITE_P(Wall, RumblesOnContact,
                         ::testing::Values(KnockCase{"Nudge", 3, 0.5f, 0, 0}, KnockCase{"TownSpeed", 15, 8, 0.3f, 0.6f},
                                           KnockCase{"Hard", 35, 25, 0.65f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vehicle
