#include "game/services/ServicesTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/services/PlayerPrefManager.h"
#include "game/services/VarloAds.h"

namespace game {

void RegisterServicesTypes(engine::TypeRegistry& registry) {
    registry.Register<VarloAds>("VarloAds");
    registry.Register<PlayerPrefManager>("PlayerPrefManager");
}

}  // namespace game
