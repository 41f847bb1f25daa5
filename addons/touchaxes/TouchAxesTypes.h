#pragma once

#include "engine/core/TypeRegistry.h"

namespace touchaxes {

// Registers the touch-axes component (TouchPad).
void RegisterTouchAxesTypes(engine::TypeRegistry& registry);

}  // namespace touchaxes
