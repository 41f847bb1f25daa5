#pragma once

#include <vector>

#include "engine/ui/UiNavigation.h"

namespace game {

// How the keyboard and a controller work the garage: the focus starts on the select button,
// moves over the carousel arrows, the three customisation menus and the open menu's choices;
// back leaves for the level selection as the back button does.
std::vector<engine::NavigationScreen> GarageNavigation();

}  // namespace game
