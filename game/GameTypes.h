#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the component types of every game module and adds the game's entries to the
// state dump ("flags"). Call once at start-up, after the engine's and the addons' types.
void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace game
