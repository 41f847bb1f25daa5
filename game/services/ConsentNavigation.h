#pragma once

#include <vector>

#include "engine/ui/UiNavigation.h"

namespace game {

// How the keyboard and a controller work the consent screens of the first scene: the focus
// starts on the box to tick, then on the confirmation.
std::vector<engine::NavigationScreen> ConsentNavigation();

}  // namespace game
