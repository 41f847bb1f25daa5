#pragma once

#include <vector>

#include "engine/ui/UiNavigation.h"

namespace game {

// How the keyboard and a controller work the main menu and the level selection: where the
// focus starts on each screen and panel, and which button "back" presses.
std::vector<engine::NavigationScreen> MenuNavigation();

// The level the level selection's focus starts on: the highest of levels 1..`levels` open to
// play (1 when none is).
int HighestOpenLevel(int levels);

}  // namespace game
