#pragma once

#include <vector>

#include "engine/core/SceneManager.h"

namespace app {

// The game's scenes by build position: 0 the first scene, 1 the main menu; the level
// selection and the garage answer to both of their names.
std::vector<engine::BuildEntry> GameBuildTable();

}  // namespace app
