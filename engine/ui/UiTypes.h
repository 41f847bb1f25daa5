#pragma once

#include "engine/core/TypeRegistry.h"

namespace engine {

// Registers the UI component types (canvas, rect transform, graphics, controls, groups).
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
