#include "game/settings/SettingsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/settings/KeyBindingRow.h"
#include "game/settings/SettingRow.h"
#include "game/settings/SettingsApplier.h"

namespace game {

void RegisterSettingsTypes(engine::TypeRegistry& registry) {
    registry.Register<SettingsApplier>("SettingsApplier");
    registry.Register<SettingRow>("SettingRow");
    registry.Register<KeyBindingRow>("KeyBindingRow");
}

}  // namespace game
