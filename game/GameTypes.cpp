/*
 * Runs the type registration of seven game modules on one registry, then installs the core section
 * of the state dump.
 */
#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/FlagsDump.h"
#include "game/garage/GarageTypes.h"
#include "game/level/LevelTypes.h"
#include "game/menus/MenusTypes.h"
#include "game/objects/ObjectsTypes.h"
#include "game/rewards/RewardsTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/settings/SettingsTypes.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
    RegisterServicesTypes(registry);
    RegisterMenusTypes(registry);
    RegisterGarageTypes(registry);
    RegisterLevelTypes(registry);
    RegisterObjectsTypes(registry);
    RegisterRewardsTypes(registry);
    RegisterSettingsTypes(registry);
    // Takes no registry, since the section goes to StateDump; a repeated call replaces it.
    InstallCoreDumpSections();
}

}  // namespace game
