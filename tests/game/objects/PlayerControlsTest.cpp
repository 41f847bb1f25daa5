#include <cmath>
#include <ostream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Slider.h"
#include "game/garage/FreeLookCam.h"
#include "game/objects/MyTouchPad.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

class PlayerControlsTest : public fixtures::ObjectsFixture {
protected:
    void Press(int finger, Vec2 at) { events->Deliver({engine::PointerAction::Kind::Down, finger, at}); }
    void MoveTo(int finger, Vec2 at) { events->Deliver({engine::PointerAction::Kind::Move, finger, at}); }
    void Release(int finger, Vec2 at) { events->Deliver({engine::PointerAction::Kind::Up, finger, at}); }
    // Drags a finger from `from` by `by` in steps of `step` canvas units, then lifts it.
    void Drag(Vec2 from, Vec2 by, float step = 10) {
        const int steps = static_cast<int>(std::ceil(glm::length(by) / step));
        Press(7, from);
        for (int i = 1; i <= steps; ++i) MoveTo(7, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
        Release(7, from + by);
    }
    static MyTouchPad& Pad() { return Component<MyTouchPad>("/Canvas/Pad"); }
};

// Press feedback of the hold buttons: plain buttons and sliders, with and without the shrink.
struct HoldCase {
    const char* name;
    bool pressState;
    bool slider;
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class HoldButtonTest : public PlayerControlsTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldButtonTest, ShrinksWhileHeldWhenAskedAndSpringsASliderBackToTheMiddle) {
    const HoldCase& c = GetParam();
    LoadObjects("controls.json");
    RunFrames(1);
    const std::string path = std::string("/Canvas/") + c.name;
    engine::Transform& own = Object(path).transform();
    // An authored scale that a control without press feedback must never touch.
    own.SetLocalScale({1.2f, 1.2f, 1});
    const Vec3 held = c.pressState ? Vec3(0.9f, 0.9f, 1) : Vec3(1.2f, 1.2f, 1);
    const Vec3 released = c.pressState ? Vec3(1, 1, 1) : Vec3(1.2f, 1.2f, 1);
    Down(path);
    EXPECT_EQ(own.localScale(), held);
    RunFrames(5);
    EXPECT_EQ(own.localScale(), held);
    if (c.slider) Component<engine::Slider>(path).SetValue(0.9f);
    Up(path);
    EXPECT_EQ(own.localScale(), released);
    if (c.slider) {
        EXPECT_EQ(Component<engine::Slider>(path).value(), 0.5f);
    }
    EXPECT_EQ(ErrorLines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(HoldControls, HoldButtonTest,
                         ::testing::Values(HoldCase{"PlainButton", false, false}, HoldCase{"PressButton", true, false},
                                           HoldCase{"PlainSlider", false, true}, HoldCase{"PressSlider", true, true}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerControlsTest, TheHoldButtonSpringsTheLifterSliderBackToTheMiddleAndShrinksWhileHeld) {
    PlayLevel(2);
    auto& slider = Component<engine::Slider>("/Canvas/LifterSlider");
    Down("/Canvas/LifterSlider");
    EXPECT_EQ(Object("/Canvas/LifterSlider").transform().localScale(), Vec3(0.9f, 0.9f, 1));
    slider.SetValue(0.9f);
    Up("/Canvas/LifterSlider");
    EXPECT_EQ(slider.value(), 0.5f);
    EXPECT_EQ(Object("/Canvas/LifterSlider").transform().localScale(), Vec3(1, 1, 1));
    // The value-changed binding saw the neutral value: the lifter direction stays as it was.
    EXPECT_EQ(Component<engine::Animator>("/DummyTruck").GetFloat("speed"), 1.0f);
}

TEST_F(PlayerControlsTest, TouchPadDragsTurnTheLifterCameraWithThePitchClamped) {
    PlayLevel(2);
    MyTouchPad& pad = Component<MyTouchPad>("/Canvas/TouchPad");
    struct Case {
        float dx, dy;
        float orbitX, orbitY;
    };
    // orbitXSpeed 10, orbitYSpeed 10, pitch limits 10 and 60.
    const Case cases[] = {{5, 0, 1, 10}, {0, -100, 1, 30}, {0, -1000, 1, 60}, {0, 1000, 1, 10}, {-10, 0, -1, 10}};
    for (const Case& c : cases) {
        engine::PointerEventData drag;
        drag.delta = {c.dx, c.dy};
        pad.OnDrag(drag);
        EXPECT_NEAR(pad.orbitX, c.orbitX, 1e-4) << c.dx << "," << c.dy;
        EXPECT_NEAR(pad.orbitY, c.orbitY, 1e-4) << c.dx << "," << c.dy;
    }
    // The pad's own object faces its target in yaw.
    const engine::Transform& own = Object("/Canvas/TouchPad").transform();
    const Vec3 toTarget = Object("/DummyTruck").transform().position() - own.position();
    const float wantedYaw = engine::WrapDegrees(glm::degrees(std::atan2(toTarget.x, toTarget.z)));
    EXPECT_NEAR(own.eulerAngles().y, wantedYaw, 0.1f);
}

// Real finger drags through the event system: a long drag up stops the pitch at the lower
// limit, a long drag down at the upper one, and nothing turns between drags.
TEST_F(PlayerControlsTest, FingerDragsOrbitThePadAndStopAtThePitchLimits) {
    LoadObjects("controls.json");
    RunFrames(1);
    const Vec2 centre = CenterOf("/Canvas/Pad");
    Drag(centre, {100, 0});
    EXPECT_FLOAT_EQ(Pad().orbitX, 20);  // 100 px x 10 x 0.02
    EXPECT_FLOAT_EQ(Pad().orbitY, 10);  // pulled up to the lower limit by the first drag
    Drag(centre, {0, -60});
    EXPECT_FLOAT_EQ(Pad().orbitY, 22);
    Drag(centre, {0, -3000}, 50);
    EXPECT_FLOAT_EQ(Pad().orbitY, 60);
    Drag(centre, {0, 3000}, 50);
    EXPECT_FLOAT_EQ(Pad().orbitY, 10);
    EXPECT_FLOAT_EQ(Pad().orbitX, 20);
    const engine::Transform& own = Object("/Canvas/Pad").transform();
    const engine::Quat turned = own.rotation();
    RunFrames(30);
    EXPECT_EQ(own.rotation(), turned);
    EXPECT_EQ(ErrorLines().size(), 0u);
}

TEST_F(PlayerControlsTest, TheFirstTouchSwitchesTheFreeLookRigBackOn) {
    LoadObjects("controls.json");
    RunFrames(1);
    auto& rig = Component<FreeLookCam>("/FreeLook");
    ASSERT_FALSE(rig.enabled());
    Press(0, {640, 360});
    RunFrames(1);
    EXPECT_TRUE(rig.enabled());
    EXPECT_EQ(Count("debug In Touch"), 1);
    EXPECT_EQ(Count("debug Touch Position : (640.0, 360.0)"), 1);
    // Held: no new press, so a menu that switches the rig off keeps it off.
    rig.SetEnabled(false);
    RunFrames(5);
    EXPECT_FALSE(rig.enabled());
    EXPECT_EQ(Count("debug In Touch"), 1);
    // A second finger is not a new first touch either.
    Press(1, {100, 100});
    RunFrames(1);
    EXPECT_FALSE(rig.enabled());
    Release(0, {640, 360});
    Release(1, {100, 100});
    RunFrames(1);
    // The next touch, whatever its pointer number, switches it on again.
    Press(42, {12.5f, 700});
    RunFrames(1);
    EXPECT_TRUE(rig.enabled());
    EXPECT_EQ(Count("debug In Touch"), 2);
    EXPECT_EQ(Count("debug Touch Position : (12.5, 700.0)"), 1);
    Release(42, {12.5f, 700});
    RunFrames(3);
    EXPECT_TRUE(rig.enabled());
    EXPECT_EQ(ErrorLines().size(), 0u);
}

}  // namespace
}  // namespace game
