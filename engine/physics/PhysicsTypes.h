#pragma once

#include "engine/core/TypeRegistry.h"

namespace engine {

// Registers the physics component types: Rigidbody, Collider and the box, sphere, capsule and
// mesh colliders.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
