/*
 * Hides the current banner and then asks for the smart one each time the component is enabled; a
 * null facade skips both steps.
 */
#include "game/services/ShowbannerAd.h"

#include "game/services/AdTriggerSupport.h"

namespace game {

void ShowbannerAd::Describe(engine::TypeBuilder<ShowbannerAd>& t) { t.field("sceneIndex", &ShowbannerAd::sceneIndex); }

void ShowbannerAd::OnEnable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) {
        ads->HideBanner();
        ads->ShowSmartBanner();
    }
}

}  // namespace game
