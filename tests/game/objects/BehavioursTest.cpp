/*
 * Checks how the on-screen pedals and the lifter slider turn touches into input, and how small
 * scene behaviours move, blink or switch their objects over time. Each test loads a level or the
 * behaviours scene, changes some state, runs frames and compares the result with rate times
 * elapsed time. Per-frame effects show only after a frame has run, so the order of change, run and
 * check matters. Tolerances leave room for the length of a frame, while end stops such as 0 and 1
 * are compared exactly.
 */
#include <cmath>

#include "addons/vehicle/CarController.h"
#include "engine/audio/AudioSource.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "game/level/TouchInputControl.h"
#include "game/objects/CameraRotateEffect.h"
#include "game/objects/Rotate.h"
#include "game/objects/TexRepeat.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace game {
namespace {

using engine::Vec3;

class BehavioursTest : public fixtures::ObjectsFixture {
protected:
    void RunLevel(int level) { PlayLevel(level); }
    // Finds a control below ControlBt. The lifter slider lies outside that object and is fetched
    // by its own path.
    static TouchInputControl& Control(const std::string& name) {
        return Component<TouchInputControl>("/Canvas/ControlBt/" + name);
    }
};

TEST_F(BehavioursTest, PedalsRampAtThePackageRatesAndPublishUnderTheirNames) {
    RunLevel(1);
    // The fixture's package settings: up 2 per second, down 4 per second.
    Down("/Canvas/ControlBt/Gas");
    // The press flag, the N1 child and the scale change with the touch itself, before any frame;
    // only the input value needs time.
    EXPECT_TRUE(Control("Gas").pressing);
    EXPECT_TRUE(Active("/Canvas/ControlBt/Gas/N1"));
    EXPECT_EQ(Object("/Canvas/ControlBt/Gas").transform().localScale(), Vec3(0.85f, 0.85f, 1));
    // 0.25 s at 2 per second gives 0.5. One frame of 1/60 s adds about 0.033, which the tolerance
    // of 0.04 covers.
    RunSeconds(0.25);
    EXPECT_NEAR(Control("Gas").input, 0.5f, 0.04f);
    EXPECT_EQ(vehicle::ControlInputs::Get("Gas"), Control("Gas").input);
    // Another 0.5 s would carry the value to 1.5, so an exact 1 shows the clamp.
    RunSeconds(0.5);
    EXPECT_EQ(Control("Gas").input, 1.0f);
    Up("/Canvas/ControlBt/Gas");
    EXPECT_FALSE(Active("/Canvas/ControlBt/Gas/N1"));
    EXPECT_EQ(Object("/Canvas/ControlBt/Gas").transform().localScale(), Vec3(1, 1, 1));
    // Falling from 1 at 4 per second for 0.125 s leaves 0.5. A frame now weighs about 0.067, hence
    // the wider tolerance.
    RunSeconds(0.125);
    EXPECT_NEAR(Control("Gas").input, 0.5f, 0.08f);
    // 0.3 s could take off 1.2 with only about 0.5 left, so the value must stop at exactly 0.
    RunSeconds(0.3);
    EXPECT_EQ(Control("Gas").input, 0.0f);
    EXPECT_EQ(vehicle::ControlInputs::Get("Gas"), 0.0f);
    // A control made non-interactable while held drops to 0 at once.
    Down("/Canvas/ControlBt/Brake");
    RunSeconds(0.3);
    EXPECT_GT(vehicle::ControlInputs::Get("Brake"), 0.3f);
    // No release is sent: the control has to clear its own press flag. At the normal rate, falling
    // from about 0.6 would take some 0.15 s, far more than the single frame allowed here.
    Component<engine::Button>("/Canvas/ControlBt/Brake").interactable = false;
    RunFrames(1);
    EXPECT_EQ(Control("Brake").input, 0.0f);
    EXPECT_FALSE(Control("Brake").pressing);
    EXPECT_EQ(vehicle::ControlInputs::Get("Brake"), 0.0f);
}

TEST_F(BehavioursTest, TheLifterSliderDrivesTheLifterOnlyBeyondItsThresholds) {
    RunLevel(2);
    auto& slider = Component<engine::Slider>("/Canvas/LifterSlider");
    auto& animator = Component<engine::Animator>("/DummyTruck");
    auto& sound = Component<engine::AudioSource>("/LifterSound");
    auto& control = Component<TouchInputControl>("/Canvas/LifterSlider");
    control.OnPress(true);
    slider.SetValue(0.9f);
    RunFrames(1);
    EXPECT_TRUE(animator.enabled());
    EXPECT_EQ(animator.GetFloat("Speed"), 1.0f);
    EXPECT_TRUE(sound.isPlaying());
    // Twenty frames of 1/60 s are about 0.33 s, enough for the sound to pass 0.2 s and make a
    // restart visible below.
    RunFrames(20);
    const float played = sound.time();
    EXPECT_GT(played, 0.2f);
    slider.SetValue(0.2f);
    RunFrames(1);
    EXPECT_EQ(animator.GetFloat("Speed"), -1.0f);
    EXPECT_GE(sound.time(), played);  // not restarted
    EXPECT_NEAR(control.input, 0.2f, 1e-6);
    // Released: back to 0.5 on the next frame, lifter held in its pose, sound stopped.
    control.OnPress(false);
    RunFrames(1);
    EXPECT_EQ(slider.value(), 0.5f);
    EXPECT_EQ(control.input, 0.5f);
    EXPECT_FALSE(animator.enabled());
    EXPECT_FALSE(sound.isPlaying());
    // A non-interactable slider goes to 0 and does not drive the lifter.
    control.OnPress(true);
    // The slider is still pressed, and 0 is even lower than the 0.2 that ran the animator
    // backwards above. The animator staying off shows that being non-interactable overrides the
    // thresholds.
    slider.interactable = false;
    RunFrames(1);
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(control.input, 0.0f);
    EXPECT_FALSE(animator.enabled());
}

TEST_F(BehavioursTest, SmallBehavioursTurnScrollBlinkAndReset) {
    LoadObjects("behaviours.json");
    RunFrames(1);
    // Returns all three Euler angles in degrees, not just the yaw; the callers pick the axis.
    auto yaw = [](const char* path) { return Object(path).transform().eulerAngles(); };
    const Vec3 tilt = yaw("/Spinner");
    // With the frame above this makes ten, and the expected angles of 30 and 20 degrees depend on
    // that count.
    RunFrames(9);
    EXPECT_NEAR(yaw("/Sign").z, 30, 1e-2);
    EXPECT_NEAR(yaw("/FanX").x, 20, 1e-2);
    EXPECT_NEAR(yaw("/FanY").y, 20, 1e-2);
    EXPECT_NEAR(yaw("/FanZ").z, 20, 1e-2);
    EXPECT_NEAR(yaw("/FanOdd").x, 20, 1e-2);
    RunSeconds(0.5);
    EXPECT_NEAR(tilt.x, 20, 1e-3);
    EXPECT_NEAR(yaw("/Spinner").x, 20, 1e-2);  // keeps its tilt while it spins
    // The baseline was read after the first frame, so that frame's 1/60 s is taken off. At about
    // 0.667 s the turn should be 100 * 0.65 = 65 degrees.
    EXPECT_NEAR(Component<Rotate>("/Spinner").angle.y - tilt.y, 100 * (engine::Time::time() - 1.0f / 60), 0.5f);
    // Runs up to about 4 s on the game clock, where the offset should be near 0.25 * 4 = 1. The
    // check reads the actual clock, as frames need not end exactly on 4.
    RunSeconds(4 - engine::Time::time());
    EXPECT_NEAR(Component<TexRepeat>("/Belt").mat->mainTextureOffset().x, 0.25f * engine::Time::time(), 1e-3);
    EXPECT_EQ(Component<TexRepeat>("/Belt").mat->mainTextureOffset().y, 0.0f);
    // Scrolling a shared material would also move the texture on other objects that use it.
    EXPECT_TRUE(Component<TexRepeat>("/Belt").mat->isInstance());
    // The marker blinks with a period of a second.
    const bool shown = Component<engine::MeshRenderer>("/Marker").enabled();
    // Half a period must flip the marker, whichever state it was in.
    RunSeconds(0.5);
    EXPECT_NE(Component<engine::MeshRenderer>("/Marker").enabled(), shown);
    engine::Time::SetTimeScale(0);
    const bool frozen = Component<engine::MeshRenderer>("/Marker").enabled();
    RunSeconds(1.3);
    EXPECT_EQ(Component<engine::MeshRenderer>("/Marker").enabled(), frozen);
    engine::Time::SetTimeScale(1);
    // A hidden car model stands at height 1.3 when shown again.
    Object("/Model").SetActive(false);
    // Read with no frame in between: the height is set on hiding, not on the next showing.
    EXPECT_EQ(Object("/Model").transform().position(), Vec3(5, 1.3f, 7));
    // The ad flag follows its component.
    EXPECT_FALSE(Manager::Instance().adLoaded);
    Object("/Flag").SetActive(false);
    EXPECT_TRUE(Manager::Instance().adLoaded);
}

TEST_F(BehavioursTest, ParticlesRunOnlyWhileTheCarMoves) {
    LoadObjects("behaviours.json");
    auto& car = Component<vehicle::CarController>("/Car");
    // Let it settle on its springs first.
    ASSERT_TRUE(RunUntil([&] { return engine::Time::time() > 1 && car.CurrentSpeed() <= 0.5f; }, 10));
    // One more frame lets the particle switch act on the speed that ended the wait.
    RunFrames(1);
    EXPECT_FALSE(Active("/Car/Particles"));
    car.SetInputOverride(1, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return car.CurrentSpeed() > 5; }, 10));
    // No extra frame is needed here, as the car passed 0.5 well before it reached 5.
    EXPECT_TRUE(Active("/Car/Particles"));
    car.SetInputOverride(0, 1, 0);
    car.SetDriveInput(false);
    ASSERT_TRUE(RunUntil([&] { return car.CurrentSpeed() <= 0.5f; }, 20));
    RunFrames(1);
    EXPECT_FALSE(Active("/Car/Particles"));
}

// The particles follow the speed the vehicle package reports, on either side of 0.5 km/h. The
// car floats without gravity or drag, so a velocity set before a frame is the one read.
TEST_F(BehavioursTest, ParticlesSwitchAtHalfAKilometrePerHour) {
    LoadObjects("behaviours.json");
    RunFrames(1);
    auto& body = Component<engine::Rigidbody>("/Drifter");
    auto& car = Component<vehicle::CarController>("/Drifter");
    // The largest metres-per-second value that the package reports as at most 0.5 km/h.
    float atHalf = 0.5f / 3.6f;
    while (atHalf * 3.6f > 0.5f) atHalf = std::nextafter(atHalf, 0.0f);
    while (std::nextafter(atHalf, 1.0f) * 3.6f <= 0.5f) atHalf = std::nextafter(atHalf, 1.0f);
    struct Case {
        float metresPerSecond;
        bool on;
    };
    // The order covers both directions: the particles switch on just above the limit, and off
    // again when the speed falls from 12 m/s, or 43.2 km/h, back to the limit itself.
    for (const Case c : {Case{0, false}, Case{atHalf, false}, Case{0.51f / 3.6f, true}, Case{12, true},
                         Case{atHalf, false}}) {
        SCOPED_TRACE(c.metresPerSecond);
        body.SetVelocity({0, 0, c.metresPerSecond});
        RunFrames(1);
        // Checks the reported speed first, so a wrong speed can be told from a wrong particle
        // switch.
        EXPECT_EQ(car.CurrentSpeed() > 0.5f, c.on) << car.CurrentSpeed();
        EXPECT_EQ(Active("/Drifter/Particles"), c.on);
    }
}

TEST_F(BehavioursTest, TheFlyAroundCameraBacksAwayForFourPointTwoSecondsThenCircles) {
    LoadObjects("behaviours.json");
    RunFrames(1);
    auto distance = [](const char* path) {
        return glm::length(Object(path).transform().position() - Object("/Target").transform().position());
    };
    const float start = distance("/Orbit");
    RunSeconds(4.1);
    EXPECT_FALSE(Component<CameraRotateEffect>("/Orbit").stop);
    // With the first frame and the 4.1 s before, this comes to about 4.217 s, just past the 4.2 s
    // at which the camera stops backing away.
    RunSeconds(0.1);
    const float backed = distance("/Orbit");
    EXPECT_TRUE(Component<CameraRotateEffect>("/Orbit").stop);
    EXPECT_GT(backed, start + 3.5f);
    RunSeconds(3);
    EXPECT_NEAR(distance("/Orbit"), backed, 1.0f);
    // Orbit2 is measured against the starting distance of Orbit, so the scene must place both
    // cameras about equally far from the target.
    EXPECT_NEAR(distance("/Orbit2"), start, 1.0f);
    // Paused, it stands still.
    engine::Time::SetTimeScale(0);
    const Vec3 at = Object("/Orbit").transform().position();
    RunSeconds(1);
    EXPECT_EQ(Object("/Orbit").transform().position(), at);
}

}  // namespace
}  // namespace game
