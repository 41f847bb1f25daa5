// The driving camera of the real gameplay scene: the camera-change control runs through the
// chase views into the top-down view and back, and a held B looks back over the boot.
#include <cmath>
#include <string>

#include "addons/vehicle/CameraChangeControl.h"
#include "addons/vehicle/CarCameraRig.h"
#include "addons/vehicle/TopDownView.h"
#include "engine/input/Input.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_tests {
namespace {

using engine::Vec3;

class CameraViewsTest : public WorldFixture {
protected:
    void StartLevel1() {
        Stage(1);
        RunSeconds(1);
        Call(Play(), "StartLevel");
        RunFrames(2);
    }
    void ChangeCamera() {
        Component<vehicle::CameraChangeControl>("/Canvas/ControlBt/ChangeCameraButton").ChangeCamera();
        RunFrames(2);
    }
    static engine::GameObject& Camera() { return Object("/Cameras/MCam"); }
    // Where the camera stands seen from the car: x to its right, y up, z ahead.
    static Vec3 FromCar() {
        const engine::Transform& car = Play().mainPlayer->transform();
        return car.InverseTransformPoint(Camera().transform().position());
    }
};

TEST_F(CameraViewsTest, TheCycleGoesThroughTheTopDownViewAndBack) {
    StartLevel1();
    auto& rig = Component<vehicle::CarCameraRig>("/Cameras/MCam");
    auto& views = Component<vehicle::TopDownView>("/Cameras/MCam");
    struct Step {
        int view;
        bool topDown;
    };
    const Step steps[] = {{1, false}, {2, false}, {2, true}, {0, false}};
    for (const Step& step : steps) {
        ChangeCamera();
        SCOPED_TRACE("view " + std::to_string(step.view) + (step.topDown ? " top-down" : ""));
        EXPECT_EQ(views.topDown, step.topDown);
        EXPECT_EQ(rig.view, step.view);
        if (step.topDown) {
            const Vec3 offset = Camera().transform().position() - Play().mainPlayer->transform().position();
            EXPECT_NEAR(offset.y, views.height, 0.01f);
            EXPECT_LT(std::hypot(offset.x, offset.z), 0.01f);
            // Looking straight down with the car's nose at the top of the picture.
            EXPECT_LT(Camera().transform().forward().y, -0.99f);
            EXPECT_GT(glm::dot(Camera().transform().up(), Play().mainPlayer->transform().forward()), 0.99f);
        }
    }
    // Back in the chase view the camera is behind the car.
    RunFrames(2);
    EXPECT_LT(FromCar().z, -3.0f);
    EXPECT_EQ(Errors(), "");
}

TEST_F(CameraViewsTest, HoldingTheLookBackKeyLooksAtTheCarFromTheFront) {
    StartLevel1();
    auto& views = Component<vehicle::TopDownView>("/Cameras/MCam");
    for (const char* key : {vehicle::TopDownView::kLookBackKey, vehicle::TopDownView::kLookBackButton}) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::string(key) + (topDown ? " from the top-down view" : ""));
            for (int i = 0; i < 4 && views.topDown != topDown; ++i) ChangeCamera();
            ASSERT_EQ(views.topDown, topDown);
            engine::Input::SetKey(key, true);
            RunFrames(2);
            const Vec3 offset = FromCar();
            EXPECT_NEAR(offset.z, views.lookBackDistance, 0.5f);
            const Vec3 toCar = glm::normalize(Play().mainPlayer->transform().position() - Camera().transform().position());
            EXPECT_GT(glm::dot(Camera().transform().forward(), toCar), 0.95f);
            engine::Input::SetKey(key, false);
            RunFrames(2);
            EXPECT_TRUE(topDown ? FromCar().y > 20.0f : FromCar().z < -3.0f) << "back to the view it had: " << testing::PrintToString(FromCar());
        }
    }
}

}  // namespace
}  // namespace game::world_tests
