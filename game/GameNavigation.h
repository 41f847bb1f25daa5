#pragma once

#include <vector>

#include "engine/ui/UiNavigation.h"

namespace game {

// Every screen's keyboard and controller navigation: the first scene, the menus, the garage,
// the gameplay panels and the reward wheel.
std::vector<engine::NavigationScreen> GameNavigation();

}  // namespace game
