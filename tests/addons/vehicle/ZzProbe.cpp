/*
 * Prints the driving fixture's car as it settles and then pulls away at full throttle, for reading
 * by eye; the one thing it checks is that the scene loads.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "addons/vehicle/CarController.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/PhysicsWorld.h"
namespace {
class Probe : public engine::physicstest::PhysicsTest {};
TEST_F(Probe, Print) {
    ASSERT_TRUE(Load("driving.json"));
    auto& car = Get<vehicle::CarController>("/Car");
    for (int i = 0; i < 120; ++i) {
        RunFrames(1);
        if (i % 10 == 0) { auto p = Object("/Car").transform().position(); std::printf("t=%d y=%.3f grounded=%d speed=%.2f up=%.3f wheelFR y=%.3f\n", i, p.y, car.Grounded(), car.CurrentSpeed(), Object("/Car").transform().up().y, Object("/Car/WheelFR").transform().position().y); }
    }
    { engine::Vec3 hit; float d=0; auto m = Object("/Car").transform().TransformPoint({0.8f,0.35f,1.3f});
      // The start point is given in the car's own space and follows its pose, but the ray goes
      // straight down in world space, for at most 2 m.
      bool ok = engine::PhysicsWorld::Get().Raycast(m, {0,-1,0}, 2.0f, &hit, &d); std::printf("ray ok=%d d=%.3f hit=%.3f from=%.3f\n", ok, d, hit.y, m.y); }
    car.SetDriveInput(true); car.SetInputOverride(1,0,0);
    for (int i = 0; i < 400; ++i) {
        RunFrames(1);
        if (i % 30 == 0) { auto p = Object("/Car").transform().position(); std::printf("t=%d y=%.3f z=%.2f grounded=%d speed=%.2f\n", i, p.y, p.z, car.Grounded(), car.ForwardSpeed()); }
    }
}
}
