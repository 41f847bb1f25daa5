#pragma once

#include "engine/core/TypeRegistry.h"

namespace engine {

// Registers the animation component types (Animator).
void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace engine
