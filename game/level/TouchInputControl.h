#pragma once

#include "addons/vehicle/VehicleSettings.h"
#include "engine/core/Array.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace game {

// An on-screen driving control: turns touches into a value from 0 to 1 that the vehicle
// package reads under the object's name ("Gas", "Brake", "Right", "Left"). A button's value
// ramps up while held and down when released; a slider's follows the finger and springs back
// to 0.5, and while it is held beyond 0.6 or below 0.4 it runs the car lifter one way or the
// other with the lifter sound.
class TouchInputControl : public engine::Behaviour {
public:
    float input = 0;
    bool pressing = false;
    bool pressState = false;
    engine::Array<engine::Ref<engine::GameObject>> noise;

    static void Describe(engine::TypeBuilder<TouchInputControl>& t);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;

    // Sets whether a finger holds the control.
    void OnPress(bool pressed);

private:
    void DriveLifter(float value);
    void Publish();
    float riseRate() const { return rates_.rise; }
    float fallRate() const { return rates_.fall; }

    vehicle::InputRates rates_;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Slider> slider;
};

}  // namespace game
