#pragma once

#include "engine/core/TypeRegistry.h"

namespace minimap {

// Registers the minimap component (MiniMap).
void RegisterMinimapTypes(engine::TypeRegistry& registry);

}  // namespace minimap
