#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the garage's component types: the catalogue, the garage controller, its free-look
// rig and the components that dress car models in their saved looks.
void RegisterGarageTypes(engine::TypeRegistry& registry);

}  // namespace game
