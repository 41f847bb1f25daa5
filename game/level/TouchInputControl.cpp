/*
 * Turns a pressed button or a slider into a value from 0 to 1 and publishes it under the object's
 * name every frame. The pointer handlers record whether the control is held, and Update picks the
 * behaviour from the components that Awake found: forced to zero when not interactable, slider
 * position, or a ramp over time. The slider case also drives the level's lifter animation and
 * sound. Disabling the control publishes zero.
 */
#include "game/level/TouchInputControl.h"

#include "addons/vehicle/ControlInputs.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/level/LevelSupport.h"
#include "game/level/PG03GamePlay.h"

namespace game {
namespace {

// The rest position lies between the two lifter thresholds, so a released slider also stops the
// lifter.
constexpr float kSliderRest = 0.5f;
constexpr float kLiftAbove = 0.6f;
constexpr float kLowerBelow = 0.4f;
constexpr const char* kLifterSound = "LifterSound";
constexpr const char* kLifterSpeed = "Speed";
const engine::Vec3 kPressedScale{0.85f, 0.85f, 1};

}  // namespace

void TouchInputControl::Describe(engine::TypeBuilder<TouchInputControl>& t) {
    t.field("input", &TouchInputControl::input)
        .field("pressing", &TouchInputControl::pressing)
        .field("pressState", &TouchInputControl::pressState)
        .field("noise", &TouchInputControl::noise)
        .readonly("riseRate", &TouchInputControl::riseRate)
        .readonly("fallRate", &TouchInputControl::fallRate)
        .method("OnPress", &TouchInputControl::OnPress);
}

void TouchInputControl::Awake() {
    // An object may carry a button, a slider or neither; Update tests both references for null
    // before using them.
    button = GetComponent<engine::Button>();
    slider = GetComponent<engine::Slider>();
}

void TouchInputControl::Start() { rates_ = vehicle::VehicleSettings::Rates(); }

// Zero has to be published here because Update does not run on a disabled component, and the last
// value would otherwise stay in force.
void TouchInputControl::OnDisable() {
    input = 0;
    pressing = false;
    Publish();
}

void TouchInputControl::OnPress(bool pressed) { pressing = pressed; }

void TouchInputControl::OnPointerDown(engine::PointerEventData& /*event*/) {
    pressing = true;
    // The array needs at least two entries, which are switched on and off together with the press.
    noise[0]->SetActive(true);
    noise[1]->SetActive(true);
    if (pressState) transform().SetLocalScale(kPressedScale);
}

void TouchInputControl::OnPointerUp(engine::PointerEventData& /*event*/) {
    pressing = false;
    noise[0]->SetActive(false);
    noise[1]->SetActive(false);
    if (pressState) transform().SetLocalScale({1, 1, 1});
}

void TouchInputControl::Update() {
    engine::Button* ownButton = button.Get();
    engine::Slider* ownSlider = slider.Get();
    // Clearing the press as well as the value means a control that becomes interactable again
    // stays at rest until it is pressed anew.
    if (ownButton && !ownButton->IsInteractable()) {
        pressing = false;
        input = 0;
    } else if (ownSlider && !ownSlider->IsInteractable()) {
        pressing = false;
        input = 0;
        ownSlider->SetValue(0);
    } else if (ownSlider) {
        const float value = pressing ? ownSlider->value() : kSliderRest;
        input = value;
        // A released slider is pulled back to rest here, and its listeners run then.
        ownSlider->SetValue(value);
        // The value is read back from the slider, so a change made by its listeners counts for the
        // lifter.
        DriveLifter(ownSlider->value());
    } else if (pressing) {
        // The rates are per second: with a rise of 2, a frame of 0.02 s adds 0.04. The clamp below
        // ends the ramp at 0 and 1.
        input += engine::Time::deltaTime() * rates_.rise;
    } else {
        input -= engine::Time::deltaTime() * rates_.fall;
    }
    input = engine::Clamp01(input);
    Publish();
}

void TouchInputControl::DriveLifter(float value) {
    const engine::Ref<engine::Animator>& lifter = PG03GamePlay::gamePlayScript->lifterAnimator;
    if (value > kLiftAbove || value < kLowerBelow) {
        level::SetAnimatorEnabled(lifter, true);
        // A value of 0.7 plays the animation at speed 1, and 0.3 plays it at -1; from 0.4 to 0.6
        // the animator is off.
        level::SetAnimatorFloat(lifter, kLifterSpeed, value > kLiftAbove ? 1.0f : -1.0f);
        engine::AudioSource& sound = level::SceneAudio(kLifterSound);
        // This runs every frame while the slider is held over, so a sound already playing must not
        // be restarted.
        if (!sound.isPlaying()) sound.Play();
    } else {
        // The lifter stands still in its current pose.
        level::SetAnimatorEnabled(lifter, false);
        level::StopSceneAudio(kLifterSound);
    }
}

void TouchInputControl::Publish() { vehicle::ControlInputs::Set(gameObject().name(), input); }

}  // namespace game
