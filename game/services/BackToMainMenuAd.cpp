/*
 * Requests the main menu's ads each time the component is enabled, using the static isBack to tell
 * later openings from the first.
 */
#include "game/services/BackToMainMenuAd.h"

#include "game/services/AdTriggerSupport.h"

namespace game {

void BackToMainMenuAd::Describe(engine::TypeBuilder<BackToMainMenuAd>& t) {
    t.field("sceneIndex", &BackToMainMenuAd::sceneIndex);
}

void BackToMainMenuAd::OnEnable() {
    VarloAds* ads = AdTriggerSupport::Facade(sceneIndex);
    // Returns before isBack is set, so this opening is not counted.
    if (!ads) return;
    if (isBack) ads->ShowInterstitial();
    ads->ShowSmartBanner();
    isBack = true;
}

}  // namespace game
