#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the component types of level play: the gameplay controller, the countdown, the
// briefing, the screen fade and the touch input controls.
void RegisterLevelTypes(engine::TypeRegistry& registry);

}  // namespace game
