#include "game/garage/FreeLookCam.h"

#include <string>

#include "engine/input/Input.h"
#include "tests/game/garage/GarageFixture.h"

namespace game {
namespace {

// The rig on its own: following, tilting with and without the vertical return, smoothing.
// Frames are 0.02 s, so every frame holds exactly one fixed step.
class FreeLookCamTest : public fixtures::GarageFixture {
protected:
    static constexpr double kFrame = 0.02;
    void SetUp() override {
        GarageFixture::SetUp();
        Load("freelook.json");
    }
    static FreeLookCam& Rig() { return Component<FreeLookCam>("/Rig"); }
    static engine::Vec3 RigPosition() { return Object("/Rig").transform().position(); }
};

TEST_F(FreeLookCamTest, EachUpdateModeFollowsTheTargetAtItsOwnMoment) {
    // Each follow step moves the rig 0.04 of the way (0.02 s x move speed 2) to x = 10. The
    // target is taken at start, after the first frame's fixed step.
    struct Case {
        FreeLookUpdate mode;
        const char* name;
        float xAfterTwoFrames;
    };
    for (const Case& c : {Case{FreeLookUpdate::FixedUpdate, "FixedUpdate", 0.4f},
                          Case{FreeLookUpdate::LateUpdate, "LateUpdate", 0.4f + 9.6f * 0.04f},
                          Case{FreeLookUpdate::ManualUpdate, "ManualUpdate", 0.0f}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Rig().updateType = c.mode;
        RunFrames(2, kFrame);
        EXPECT_NEAR(RigPosition().x, c.xAfterTwoFrames, 1e-4);
    }
    // The explicit call follows with the last frame's time.
    Call(Rig(), "ManualUpdate");
    EXPECT_NEAR(RigPosition().x, 0.4f, 1e-4);
}

TEST_F(FreeLookCamTest, AutoTargetTakesTheNextPlayerWhenItsTargetGoesInactive) {
    RunFrames(1, kFrame);
    EXPECT_EQ(Rig().target.Get(), &Object("/PlayerA"));
    Object("/PlayerA").SetActive(false);
    engine::GameObject& second = *engine::FindByPathInLoadedScenes("/PlayerB");
    second.SetActive(true);
    const engine::Vec3 before = RigPosition();
    RunFrames(1, kFrame);
    EXPECT_EQ(Rig().target.Get(), &second);
    EXPECT_NEAR(RigPosition().z, before.z + (10 - before.z) * 0.04f, 1e-4);
    EXPECT_NEAR(RigPosition().x, before.x * 0.96f, 1e-4);
}

TEST_F(FreeLookCamTest, TiltFollowsTheAxisWithTheVerticalReturnAndKeepsThePivotsOwnYaw) {
    Rig().verticalAutoReturn = true;
    struct Case {
        float y, tilt;
    };
    for (const Case& c : {Case{0.5f, -22.5f}, Case{-0.5f, 37.5f}, Case{2, -45}, Case{-3, 75}, Case{0, 0}}) {
        SCOPED_TRACE(c.y);
        engine::Input::SetAxis("Mouse Y", c.y);
        RunFrames(1, kFrame);
        EXPECT_FLOAT_EQ(Rig().tiltAngle, c.tilt);
        const engine::Vec3 pivot = Object("/Rig/Pivot").transform().localEulerAngles();
        EXPECT_NEAR(pivot.y, 20, 1e-3) << "the pivot's yaw taken at creation";
    }
    // A tyre request wins over the axis for one update.
    engine::Input::SetAxis("Mouse Y", 0.5f);
    Manager::Instance().fromTyreRot = true;
    RunFrames(1, kFrame);
    EXPECT_FLOAT_EQ(Rig().tiltAngle, -15);
    RunFrames(1, kFrame);
    EXPECT_FLOAT_EQ(Rig().tiltAngle, -22.5f);
}

TEST_F(FreeLookCamTest, TurnSmoothingEasesTheRigTowardsItsLookAngle) {
    Rig().turnSmoothing = 5;
    engine::Input::SetAxis("Mouse X", 10);
    RunFrames(1, kFrame);
    EXPECT_FLOAT_EQ(Rig().lookAngle, 15);
    // One step of a tenth of the way (5 x 0.02 s) from 0 to 15 degrees.
    EXPECT_NEAR(Object("/Rig").transform().localEulerAngles().y, 1.5f, 1e-2);
}

}  // namespace
}  // namespace game
