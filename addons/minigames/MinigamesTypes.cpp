/*
 * Enters the package's component types in the engine's registry, each under a string equal to its
 * class name, with Collider2D ahead of the two shapes derived from it.
 */
#include "addons/minigames/MinigamesTypes.h"

#include "addons/minigames/BoxCollider2D.h"
#include "addons/minigames/CircleCollider2D.h"
#include "addons/minigames/GameHooks.h"
#include "addons/minigames/PointerLanding.h"
#include "addons/minigames/PrizeWheel.h"
#include "addons/minigames/SpinTicker.h"
#include "addons/minigames/TreasureHunt.h"
#include "addons/minigames/TreasureSlot.h"
#include "addons/minigames/TurnController.h"

namespace minigames {

void RegisterMinigamesTypes(engine::TypeRegistry& registry) {
    // Collider2D, PointerLanding and GameHooks have pure virtual members, so only classes derived
    // from them can be instantiated.
    registry.Register<Collider2D>("Collider2D");
    registry.Register<BoxCollider2D>("BoxCollider2D");
    registry.Register<CircleCollider2D>("CircleCollider2D");
    registry.Register<PointerLanding>("PointerLanding");
    registry.Register<GameHooks>("GameHooks");
    registry.Register<TurnController>("TurnController");
    registry.Register<PrizeWheel>("PrizeWheel");
    registry.Register<SpinTicker>("SpinTicker");
    registry.Register<TreasureSlot>("TreasureSlot");
    registry.Register<TreasureHunt>("TreasureHunt");
}

}  // namespace minigames
