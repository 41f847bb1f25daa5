#pragma once

#include "engine/core/TypeRegistry.h"

namespace minigames {

// Registers the mini-game package's component types.
void RegisterMinigamesTypes(engine::TypeRegistry& registry);

}  // namespace minigames
