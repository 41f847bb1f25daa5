#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the component types of the menus: main menu, level selection, loading displays,
// sharing and the small UI animations.
void RegisterMenusTypes(engine::TypeRegistry& registry);

}  // namespace game
