// The driving camera among scenery: it keeps out of walls and comes back out once past them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "addons/vehicle/CarCameraRig.h"
#include "addons/vehicle/CarController.h"
#include "addons/vehicle/ControlInputs.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace vehicle {
namespace {

using engine::Vec3;

constexpr double kDt = 1.0 / 60.0;

// parking.json: the wall stands across z = -3.5 (0.4 m thick) from x = -36 to -24.
class CarCameraRigTest : public engine::physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::Input::Reset();
        ControlInputs::Reset();
        ASSERT_TRUE(Load("parking.json"));
        Get<CarController>("/Car").SetDriveInput(true);
    }
    Vec3 CameraAt() const { return Object("/MainCamera").transform().position(); }
    Vec3 CarAt() const { return Object("/Car").transform().position(); }
};

// Parked with its tail 1.5 m from the wall, the car would have the camera 6 m behind it, on
// the far side of the wall: the camera stays on the car's side, still looking at it.
TEST_F(CarCameraRigTest, StaysOnTheCarsSideOfAWallBehindIt) {
    Object("/Car").transform().SetPosition({-30, 0.3f, 0.6f});
    RunSeconds(1);
    const CarCameraRig& rig = Get<CarCameraRig>("/MainCamera");
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1, kDt);
        ASSERT_GT(CameraAt().z, -3.3f + rig.clearance - 0.05f) << "frame " << frame;
    }
    const Vec3 toCar = glm::normalize(CarAt() + Vec3(0, rig.lookHeight, 0) - CameraAt());
    EXPECT_GT(glm::dot(Object("/MainCamera").transform().forward(), toCar), 0.99f);
    EXPECT_GT(CameraAt().y, rig.clearance);

    // Driven away from the wall, it eases back out to its full distance.
    Get<CarController>("/Car").SetInputOverride(0.2f, 0, 0);
    RunSeconds(6);
    const Vec3 offset = CameraAt() - CarAt();
    EXPECT_NEAR(std::hypot(offset.x, offset.z), rig.behindDistance, 0.5f);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Far from any wall the camera stands at its full distance: the sweep meets nothing on the way
// (least of all the car it starts from).
TEST_F(CarCameraRigTest, OpenGroundLeavesTheFullDistance) {
    RunSeconds(2);
    const CarCameraRig& rig = Get<CarCameraRig>("/MainCamera");
    const Vec3 offset = CameraAt() - CarAt();
    EXPECT_NEAR(std::hypot(offset.x, offset.z), rig.behindDistance, 0.2f);
    EXPECT_NEAR(offset.y, rig.behindHeight, 0.2f);
}

}  // namespace
}  // namespace vehicle
