#pragma once

#include <vector>

#include "engine/input/ControlBindings.h"

namespace app {

// Returns how the keyboard and a game controller work the game's on-screen controls: arrows /
// WASD and the triggers / left stick drive ("Gas", "Brake", "Left", "Right", or the lifter
// slider when the pedals are hidden), C or the A button changes the camera, Esc or Start
// pauses.
std::vector<engine::ControlBinding> GameControlBindings();

// Makes the ads stand-in visible while frames are drawn: its house cards in the banner strip,
// the icon and native rectangles, and over the whole screen for an interstitial (with its close
// control) or a rewarded video.
void ShowAdPlaceholders();

}  // namespace app
