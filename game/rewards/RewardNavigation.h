#pragma once

#include <vector>

#include "engine/ui/UiNavigation.h"

namespace game {

// How the keyboard and a controller work the reward wheel: its pop-up panels, the open
// mini-game, and the wheel screen itself, where the focus starts on the turn button.
std::vector<engine::NavigationScreen> RewardNavigation();

}  // namespace game
