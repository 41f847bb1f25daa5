/*
 * Asks the facade for an interstitial and then for the smart banner each time the component is
 * enabled; with a null facade neither is requested.
 */
#include "game/services/SelectionSceneAds.h"

#include "game/services/AdTriggerSupport.h"

namespace game {

void SelectionSceneAds::Describe(engine::TypeBuilder<SelectionSceneAds>& t) { t.field("sceneIndex", &SelectionSceneAds::sceneIndex); }

void SelectionSceneAds::OnEnable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) {
        ads->ShowInterstitial();
        ads->ShowSmartBanner();
    }
}

}  // namespace game
