#pragma once

namespace engine {
class TypeRegistry;
}

namespace app {

// Registers every component type the game's scenes may name: the engine's, the add-ons' and the
// game's own. Registering twice is harmless.
void RegisterAllTypes(engine::TypeRegistry& registry);

}  // namespace app
