#include "game/menus/MoreGames.h"

#include "game/services/VarloAds.h"

namespace game {

void MoreGames::Describe(engine::TypeBuilder<MoreGames>& t) { t.field("MoreAppsButton", &MoreGames::MoreAppsButton); }

void MoreGames::Awake() {
    MoreAppsButton = GetComponent<engine::Button>();
    // The facade is looked up at each click: the scene's facade may come or go.
    MoreAppsButton->onClick.AddListener([] { VarloAds::Instance()->MoreApps(); });
}

}  // namespace game
