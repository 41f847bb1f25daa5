/*
 * Requests the smart banner each time the component is enabled, using the facade looked up with
 * sceneIndex, unless that is null.
 */
#include "game/services/ShowSmartBanner.h"

#include "game/services/AdTriggerSupport.h"

namespace game {

void ShowSmartBanner::Describe(engine::TypeBuilder<ShowSmartBanner>& t) { t.field("sceneIndex", &ShowSmartBanner::sceneIndex); }

void ShowSmartBanner::OnEnable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) ads->ShowSmartBanner();
}

}  // namespace game
