/*
 * Gathers the registration functions of the engine, the add-ons and the game into one call on one
 * registry. App startup makes that call while preparing a run, before the first scene is loaded,
 * so the types are known by the time a scene names them.
 */
#include "app/AllTypes.h"

#include "addons/minigames/MinigamesTypes.h"
#include "addons/minimap/MinimapTypes.h"
#include "addons/touchaxes/TouchAxesTypes.h"
#include "addons/traffic/TrafficTypes.h"
#include "addons/vehicle/VehicleTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"

namespace app {

void RegisterAllTypes(engine::TypeRegistry& registry) {
    engine::RegisterCoreTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAudioTypes(registry);
    engine::RegisterRenderTypes(registry);
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterAnimTypes(registry);
    // Add-ons follow the engine's types and precede the game's, so a new add-on's call belongs in
    // this group.
    vehicle::RegisterVehicleTypes(registry);
    minimap::RegisterMinimapTypes(registry);
    touchaxes::RegisterTouchAxesTypes(registry);
    traffic::RegisterTrafficTypes(registry);
    minigames::RegisterMinigamesTypes(registry);
    // Last: game types build on the addons' (the reward landings derive from mini-game types).
    game::RegisterGameTypes(registry);
}

}  // namespace app
