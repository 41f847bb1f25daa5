#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/FlagsDump.h"
#include "game/services/ServicesTypes.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
    RegisterServicesTypes(registry);
    InstallCoreDumpSections();
}

}  // namespace game
