#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the component types of the player's settings: the settings screen's rows and the
// component that applies the settings in a scene.
void RegisterSettingsTypes(engine::TypeRegistry& registry);

}  // namespace game
