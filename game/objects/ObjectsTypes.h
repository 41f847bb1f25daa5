#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the component types of the level objects: the parking bar, the contact rules,
// the lifter's hold buttons, the camera controls and the small scene behaviours.
void RegisterObjectsTypes(engine::TypeRegistry& registry);

}  // namespace game
