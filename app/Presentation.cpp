/*
 * Builds the table that ties keys and controller inputs to on-screen controls by name, and
 * forwards the request to show the ad cards.
 */
#include "app/Presentation.h"

#include <string>

#include "sdk/ads/HouseCards.h"

namespace app {

std::vector<engine::ControlBinding> GameControlBindings() {
    using Action = engine::ControlBinding::Action;
    // Both slider rows share this list, so up and down work the same control.
    const std::vector<std::string> lifter = {"LifterSlider", "lifterSlider"};
    // The sign of the number after an axis picks its direction: leftx at -0.3 steers left, at 0.3
    // right. W and Up stand in both the Gas row and a slider row.
    return {
        {{"W", "Up"}, "Gamepad righttrigger", 0.2f, {"Gas"}, Action::Hold, 1},
        {{"S", "Down"}, "Gamepad lefttrigger", 0.2f, {"Brake"}, Action::Hold, 1},
        {{"A", "Left"}, "Gamepad leftx", -0.3f, {"Left"}, Action::Hold, 1},
        {{"D", "Right"}, "Gamepad leftx", 0.3f, {"Right"}, Action::Hold, 1},
        {{"W", "Up", "Gamepad dpup"}, "Gamepad lefty", -0.5f, lifter, Action::Slider, 0.9f},
        {{"S", "Down", "Gamepad dpdown"}, "Gamepad lefty", 0.5f, lifter, Action::Slider, 0.1f},
        {{"C", "Gamepad a"}, "", 1, {"ChangeCameraButton"}, Action::Tap, 1},
        // Quick restart: taps the on-screen respawn control, so it works exactly when that does.
        {{"R", "Gamepad y"}, "", 1, {"Respawn"}, Action::Tap, 1},
        {{"Escape", "Gamepad start"}, "", 1, {"PauseButton", "Pause", "pauseBtn"}, Action::Tap, 1},
    };
}

void ShowAdPlaceholders() { sdk::HouseCards::Show(); }

}  // namespace app
