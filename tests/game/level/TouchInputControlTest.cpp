/*
 * Drives the on-screen controls of a running level with pointer events and checks what they
 * publish, show and move. Buttons ramp an input between 0 and 1 over several frames, whereas the
 * slider hands its value on directly and also switches the lifter's animator and sound. Input is
 * advanced by frames, so the tests deliver an event, run a known number of frames and compare with
 * the amount worked out from the rates.
 */
#include "addons/vehicle/ControlInputs.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/core/Keys.h"
#include "game/level/TouchInputControl.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// The rates authored on the fixture's vehicle settings.
constexpr float kRise = 2;
// At these rates and 60 frames a second, a full rise from 0 to 1 takes 30 frames and a full fall
// 15.
constexpr float kFall = 4;

class TouchInputControlTest : public fixtures::LevelFixture {
protected:
    // Stages the level and closes its briefing, so its controls are shown.
    void Run(int level) {
        StageAndStart(level);
        RunFrames(1);
        lines.clear();
    }

    // The slider and the control that reads it sit on the same object, so one path finds both.
    static constexpr const char* kSlider = "/Canvas/LifterSlider";
    static engine::Slider& LifterSlider() { return Component<engine::Slider>(kSlider); }
    static TouchInputControl& SliderInput() { return Component<TouchInputControl>(kSlider); }
    static engine::Animator& Lifter() { return Component<engine::Animator>("/DummyTruck"); }
    static engine::AudioSource& LifterSound() { return Component<engine::AudioSource>("/LifterSound"); }
    // The arm's height shows whether the lifter's animation really plays, which the animator's
    // parameters alone would not.
    static float ArmHeight() { return Object("/DummyTruck/Arm").transform().localPosition().y; }

    // Goes through the event system with a screen point worked out from the value, so the slider
    // handles it as a real touch instead of having its value set.
    void SliderAt(engine::PointerAction::Kind kind, float value) {
        events->Deliver({kind, 0, LifterSlider().PointForValue(value)});
    }
};

// Every pedal and steering control publishes under its own name and ramps at the package's rates.
TEST_F(TouchInputControlTest, ButtonsRampUpWhileHeldAndDownWhenReleased) {
    Run(1);
    for (const char* name : {"Gas", "Brake", "Right", "Left"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string("/Canvas/ControlBt/") + name;
        TouchInputControl& control = Component<TouchInputControl>(path);
        Down(path);
        // Press state, highlights and size change with the event itself; only the input waits for
        // frames.
        EXPECT_TRUE(control.pressing);
        EXPECT_TRUE(Active(path + "/N1"));
        EXPECT_TRUE(Active(path + "/N2"));
        EXPECT_EQ(Object(path).transform().localScale(), engine::Vec3(0.85f, 0.85f, 1));
        RunFrames(6);
        // Six frames at rate 2 give 6 / 60 * 2 = 0.2.
        EXPECT_NEAR(control.input, 6 * kFrame * kRise, 1e-4);
        EXPECT_FLOAT_EQ(vehicle::ControlInputs::Get(name), control.input);
        // 36 frames in all would reach 1.2, so the exact 1 shows the upper limit holds.
        RunFrames(30);
        EXPECT_EQ(control.input, 1.0f);
        Up(path);
        EXPECT_FALSE(control.pressing);
        EXPECT_FALSE(Active(path + "/N1"));
        EXPECT_FALSE(Active(path + "/N2"));
        EXPECT_EQ(Object(path).transform().localScale(), engine::Vec3(1, 1, 1));
        RunFrames(3);
        // The fall starts from the full 1: three frames at rate 4 take off 0.2 and leave 0.8.
        EXPECT_NEAR(control.input, 1 - 3 * kFrame * kFall, 1e-4);
        RunFrames(30);
        EXPECT_EQ(control.input, 0.0f);
        EXPECT_EQ(vehicle::ControlInputs::Get(name), 0.0f);
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(TouchInputControlTest, AControlThatCannotBeUsedDropsItsInputAtOnce) {
    Run(1);
    const std::string gas = "/Canvas/ControlBt/Gas";
    TouchInputControl& control = Component<TouchInputControl>(gas);
    // Without press feedback the control keeps its size.
    control.pressState = false;
    Down(gas);
    EXPECT_EQ(Object(gas).transform().localScale(), engine::Vec3(1, 1, 1));
    RunFrames(20);
    // Twenty frames bring the input to about 0.67. It has to be well above zero here, or the drop
    // checked next would prove nothing.
    ASSERT_GT(control.input, 0.5f);
    Component<engine::Button>(gas).interactable = false;
    // The control notices the disabled button on its next frame. A normal fall would take off only
    // about 0.07 in that frame, so an exact zero means the ramp was skipped.
    RunFrames(1);
    EXPECT_EQ(control.input, 0.0f);
    EXPECT_FALSE(control.pressing);
    EXPECT_EQ(vehicle::ControlInputs::Get("Gas"), 0.0f);
    Up(gas);
    EXPECT_EQ(Object(gas).transform().localScale(), engine::Vec3(1, 1, 1));
    // Switching a held control off lets go of it as well.
    Component<engine::Button>(gas).interactable = true;
    Down(gas);
    RunFrames(20);
    Object(gas).SetActive(false);
    // No frame runs after the switch-off: an inactive control gets no further updates, so it has
    // to clear its published input right then or the vehicle would keep its gas.
    EXPECT_EQ(control.input, 0.0f);
    EXPECT_FALSE(control.pressing);
    EXPECT_EQ(vehicle::ControlInputs::Get("Gas"), 0.0f);
}

TEST_F(TouchInputControlTest, TheHeldLifterSliderDrivesTheLifterBothWaysWithOneSound) {
    Run(2);
    ASSERT_TRUE(Active(kSlider));
    EXPECT_FALSE(Lifter().enabled());
    EXPECT_EQ(LifterSlider().value(), 0.5f);

    SliderAt(engine::PointerAction::Kind::Down, 0.9f);
    RunFrames(1);
    EXPECT_TRUE(SliderInput().pressing);
    // The input follows the slider at once. Ramping at rate 2 could not cover the way from 0.5 to
    // 0.9 in one frame.
    EXPECT_NEAR(SliderInput().input, 0.9f, 1e-3);
    EXPECT_TRUE(Lifter().enabled());
    // The parameter names differ only in case and both must be set. The value gives only the
    // direction: 0.9 lies above the middle of 0.5 and yields 1, and 0.2 below it yields -1.
    EXPECT_EQ(Lifter().GetFloat("Speed"), 1.0f);
    EXPECT_EQ(Lifter().GetFloat("speed"), 1.0f);
    EXPECT_TRUE(LifterSound().isPlaying());
    const float low = ArmHeight();
    RunFrames(30);
    const float raised = ArmHeight();
    EXPECT_GT(raised, low);
    // Playing on, not started again each frame.
    EXPECT_NEAR(LifterSound().time(), 30 * kFrame, 2 * kFrame);

    SliderAt(engine::PointerAction::Kind::Move, 0.2f);
    RunFrames(12);
    EXPECT_NEAR(SliderInput().input, 0.2f, 1e-3);
    EXPECT_EQ(Lifter().GetFloat("Speed"), -1.0f);
    EXPECT_EQ(Lifter().GetFloat("speed"), -1.0f);
    EXPECT_LT(ArmHeight(), raised);
    // The sound's clock runs on through the change of direction, 30 + 12 frames, so reversing does
    // not restart it.
    EXPECT_NEAR(LifterSound().time(), 42 * kFrame, 2 * kFrame);

    SliderAt(engine::PointerAction::Kind::Up, 0.2f);
    RunFrames(1);
    EXPECT_FALSE(SliderInput().pressing);
    // Letting go returns the slider to its middle, wherever the finger left it; 0.5 is therefore
    // the resting input here, not 0.
    EXPECT_EQ(LifterSlider().value(), 0.5f);
    EXPECT_EQ(SliderInput().input, 0.5f);
    EXPECT_FALSE(Lifter().enabled());
    EXPECT_FALSE(LifterSound().isPlaying());
    // At rest the lifter holds its pose.
    const float resting = ArmHeight();
    RunFrames(30);
    EXPECT_EQ(ArmHeight(), resting);
    EXPECT_EQ(Errors(), "");
}

TEST_F(TouchInputControlTest, ASliderThatCannotBeUsedGoesToZeroAndLeavesTheLifterAlone) {
    Run(2);
    LifterSlider().interactable = false;
    SliderAt(engine::PointerAction::Kind::Down, 0.9f);
    RunFrames(3);
    // An unusable slider goes to 0, not to the middle. That is below 0.5, where a held slider
    // would lower the lifter, so the value alone must not start it: Speed stays 0 and the animator
    // off.
    EXPECT_EQ(LifterSlider().value(), 0.0f);
    EXPECT_EQ(SliderInput().input, 0.0f);
    EXPECT_FALSE(SliderInput().pressing);
    EXPECT_FALSE(Lifter().enabled());
    EXPECT_EQ(Lifter().GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(LifterSound().isPlaying());
}

}  // namespace
}  // namespace game
