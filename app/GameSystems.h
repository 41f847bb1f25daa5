#pragma once

namespace engine {
class Engine;
class SystemStartup;
}  // namespace engine

namespace app {

// Adds the add-on and service systems the game runs with to `startup`, each at its slot:
// tweens, touch-pad axes, the ads clock and the push service. The game, its world benchmark
// and its test fixtures start their engines with these (engine::StartSystems).
void AddGameSystems(engine::SystemStartup& startup, engine::Engine& engine);

}  // namespace app
