#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

// Registers the reward scene's component types, and the mini-game package they build on.
void RegisterRewardsTypes(engine::TypeRegistry& registry);

}  // namespace game
