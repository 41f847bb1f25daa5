#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

// Registers the reward scene's component types; the mini-game package's, which they build on,
// must be registered first.
void RegisterRewardsTypes(engine::TypeRegistry& registry);

}  // namespace game
