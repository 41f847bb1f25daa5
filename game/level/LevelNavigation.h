#pragma once

#include <vector>

#include "engine/ui/UiNavigation.h"

namespace game {

// How the keyboard and a controller work the gameplay scene's panels (briefing, pause,
// results). While none is open the keys drive the car and the focus stays away.
std::vector<engine::NavigationScreen> LevelNavigation();

}  // namespace game
