#include "game/menus/RateUS.h"

#include "game/services/VarloAds.h"

namespace game {

void RateUS::Describe(engine::TypeBuilder<RateUS>& t) { t.field("RateUSButton", &RateUS::RateUSButton); }

void RateUS::Awake() {
    RateUSButton = GetComponent<engine::Button>();
    // The facade is looked up at each click: the scene's facade may come or go.
    RateUSButton->onClick.AddListener([] { VarloAds::Instance()->RateUs(); });
}

}  // namespace game
