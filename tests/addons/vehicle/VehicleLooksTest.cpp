// Headlamps, skid marks and sinking: the parts of a vehicle that are seen, not driven.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "addons/vehicle/CarController.h"
#include "addons/vehicle/Headlights.h"
#include "addons/vehicle/SinkInWater.h"
#include "addons/vehicle/SkidMarks.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"

namespace vehicle {
namespace {

constexpr double kDt = 1.0 / 60.0;

// The driving fixture's car, settled for a second with drive input on, plus helpers that build
// what each effect needs. The tests add the component under test themselves, so a drive made
// before that serves as a baseline without it.
class VehicleLooksTest : public engine::physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ASSERT_TRUE(Load("driving.json"));
        Car().SetDriveInput(true);
        RunSeconds(1.0);
    }
    CarController& Car() { return Get<CarController>("/Car"); }
    engine::GameObject& CarObject() { return Object("/Car"); }
    // Drives with a fixed input for `seconds`.
    void Drive(float throttle, float brake, float steer, double seconds) {
        for (double t = 0; t < seconds; t += kDt) {
            Car().SetInputOverride(throttle, brake, steer);
            RunFrames(1, kDt);
        }
    }
    // A water trigger across the road ahead, its surface `surface` metres up, from z0 on.
    void Water(float z0, float surface) {
        engine::GameObject& water = engine::GameObject::Create("Sea");
        // Kept inactive until the tag, size and trigger flag are set, so the water does not become
        // active as a solid box in the car's way.
        water.SetActive(false);
        water.SetTag("Water");
        // The box is 6 m high and 100 m long, so its centre lies 3 m below the surface and 50 m
        // past the near edge. A surface of 1.5 puts the centre at y -1.5 and the top at 1.5.
        water.transform().SetPosition({0, surface - 3, z0 + 50});
        auto& box = water.AddComponent<engine::BoxCollider>();
        box.size = {60, 6, 100};
        box.isTrigger = true;
        water.SetActive(true);
    }
    // Clears both velocities, then runs a second without input so the car is at rest before the
    // next run is measured.
    void Stop() {
        auto& body = Get<engine::Rigidbody>("/Car");
        body.SetVelocity({0, 0, 0});
        body.SetAngularVelocity({0, 0, 0});
        Drive(0, 0, 0, 1);
    }
    engine::ParticleSystem& Particles(const std::string& name) {
        engine::GameObject& puff = engine::GameObject::Create(name, &CarObject());
        auto& system = puff.AddComponent<engine::ParticleSystem>();
        // With this off, a playing system or a live particle comes from the component under test.
        system.playOnAwake = false;
        // The cap has to stay at or above the splash's particle count, which a test compares
        // exactly.
        system.maxParticles = 500;
        return system;
    }
};

// Grip of 0.55 and above leaves no mark, so 0.6 does not and 0.3 does. Speed counts by size, so -4
// marks while 1.0 is too slow. With no grip left the slide amount is exactly 1.
TEST(SkidMarksSlideTest, OnlyAMovingWheelThatLosesGripMarks) {
    SkidMarks marks;  // slideBelow 0.55, minSpeed 1.5 m/s
    struct Case {
        float grip, speed;
        bool marks;
    } const cases[] = {
        {1.0f, 10, false},   // rolling
        {0.6f, 10, false},   // a little give, still gripping
        {0.3f, 10, true},    // sliding
        {0.0f, 30, true},    // gone altogether
        {0.2f, 1.0f, false}, // too slow to leave a mark
        {0.2f, -4, true},    // backwards as well
    };
    for (const Case& c : cases) EXPECT_EQ(marks.SlideAmount(c.grip, c.speed) > 0, c.marks) << c.grip << " " << c.speed;
    EXPECT_FLOAT_EQ(marks.SlideAmount(0, 10), 1);
}

TEST_F(VehicleLooksTest, AHardLaunchAndAThrownTurnLeaveMarksAndDustAGentleDriveNone) {
    auto& marks = CarObject().AddComponent<SkidMarks>();
    auto& dust = Particles("Dust");
    marks.dust = &dust;
    Drive(0.25f, 0, 0, 3);
    EXPECT_EQ(marks.segmentCount(), 0);
    // The object that holds the marks is created on the first mark, so it is still null after a
    // gentle drive.
    EXPECT_EQ(marks.marksObject(), nullptr);
    EXPECT_FALSE(dust.isPlaying());
    Drive(1, 0, 0, 6);
    Drive(0, 0, 1, 0.6);  // full lock thrown in at speed,
    Drive(0, 1, 1, 1.5);  // then the brakes
    EXPECT_GT(marks.segmentCount(), 0);
    ASSERT_NE(marks.marksObject(), nullptr);
    const auto* filter = marks.marksObject()->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    // Each segment has four vertices of its own, sharing none with its neighbours.
    EXPECT_EQ(filter->mesh->positions.size(), static_cast<std::size_t>(marks.segmentCount()) * 4);
    // Coming to rest, the marks fade out and go.
    Drive(0, 0, 0, marks.fadeSeconds + 1);
    EXPECT_EQ(marks.segmentCount(), 0);
    EXPECT_FALSE(dust.isPlaying());
}

TEST_F(VehicleLooksTest, ACarDrivenIntoWaterSplashesSinksAndStopsSoonerThanOnDryLand) {
    // Without sinking: how far the car rolls on after its throttle is let go at the waterline.
    Drive(0.6f, 0, 0, 3);
    const float dryStart = CarObject().transform().position().z;
    Drive(0, 0, 0, 2);
    const float dryRoll = CarObject().transform().position().z - dryStart;
    RunFrames(1);

    // Added only after the dry run, so that run measures the car without any sinking.
    auto& sink = CarObject().AddComponent<SinkInWater>();
    auto& splash = Particles("Splash");
    sink.splash = &splash;
    Stop();
    const float z = CarObject().transform().position().z;
    // The near edge lies 1 m ahead of the car's origin, so the car enters the water early in the
    // same 3 s of throttle that the dry run had.
    Water(z + 1, 1.5f);
    Drive(0.6f, 0, 0, 3);
    ASSERT_TRUE(sink.sinking());
    EXPECT_NEAR(sink.surface(), 1.5f, 1e-3f);
    // The exact count also shows that the splash burst once and was not repeated while the car
    // stayed in the water.
    EXPECT_EQ(static_cast<int>(splash.particles().size()), sink.splashParticles);
    const float wetStart = CarObject().transform().position().z;
    Drive(0, 0, 0, 2);
    const float wetRoll = CarObject().transform().position().z - wetStart;
    // Guards the comparison below, which would mean little if the car hardly rolled on dry land.
    EXPECT_GT(dryRoll, 1.0f);
    EXPECT_LT(wetRoll, dryRoll * 0.6f);
}

TEST_F(VehicleLooksTest, HeadlampsComeOnWhenTheSunIsDimOrGone) {
    engine::GameObject& sunObject = engine::GameObject::Create("Sun");
    auto& sun = sunObject.AddComponent<engine::Light>();
    sun.type = engine::LightType::Directional;
    sun.intensity = 1.1f;
    engine::GameObject& lampObject = engine::GameObject::Create("Headlight", &CarObject());
    auto& lamp = lampObject.AddComponent<engine::Light>();
    lamp.type = engine::LightType::Spot;
    // Starts off, so the lamp can light only when the component turns it on.
    lamp.SetEnabled(false);
    auto& lights = CarObject().AddComponent<Headlights>();
    lights.lamp = &lamp;
    RunFrames(2);
    EXPECT_FALSE(lamp.enabled());
    sun.intensity = 0.55f;  // the storm light
    RunFrames(1);
    EXPECT_TRUE(lamp.enabled());
    // Back to full sun: the lamp has to follow the light both ways, not latch on after the first
    // dim frame.
    sun.intensity = 1.1f;
    RunFrames(1);
    EXPECT_FALSE(lamp.enabled());
    // With its object inactive the sun still has full intensity, so the lamp must react to the
    // missing light and not just to a low value.
    sunObject.SetActive(false);
    RunFrames(1);
    EXPECT_TRUE(lamp.enabled());
}

}  // namespace
}  // namespace vehicle
