#pragma once

#include <vector>

#include "engine/input/ControlBindings.h"

namespace app {

// Returns how the keyboard and a game controller work the game's on-screen controls: arrows /
// WASD and the triggers / left stick drive ("Gas", "Brake", "Left", "Right", or the lifter
// slider when the pedals are hidden), C or the A button changes the camera, Esc or Start
// pauses.
std::vector<engine::ControlBinding> GameControlBindings();

// Makes the ads stand-in visible while frames are drawn: the banner strip, the interstitial
// with its close control, the icon and native rectangles, as overlay items.
void ShowAdPlaceholders();

}  // namespace app
