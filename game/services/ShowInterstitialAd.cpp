/*
 * Requests an interstitial each time the component is enabled, using the facade looked up with
 * sceneIndex; a null facade skips the request.
 */
#include "game/services/ShowInterstitialAd.h"

#include "game/services/AdTriggerSupport.h"

namespace game {

void ShowInterstitialAd::Describe(engine::TypeBuilder<ShowInterstitialAd>& t) { t.field("sceneIndex", &ShowInterstitialAd::sceneIndex); }

void ShowInterstitialAd::OnEnable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) ads->ShowInterstitial();
}

}  // namespace game
