#pragma once

#include "engine/core/TypeRegistry.h"

namespace traffic {

// Registers the traffic component (TrafficDriver).
void RegisterTrafficTypes(engine::TypeRegistry& registry);

}  // namespace traffic
