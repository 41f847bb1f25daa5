/*
 * Requests the chosen big banner when the loading screen is enabled and hides it on destruction.
 */
#include "game/services/LoadingAd.h"

#include "game/services/AdTriggerSupport.h"

namespace game {

void LoadingAd::Describe(engine::TypeBuilder<LoadingAd>& t) {
    t.field("sceneIndex", &LoadingAd::sceneIndex).field("BigBannerPostion", &LoadingAd::BigBannerPostion);
}

void LoadingAd::OnEnable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) AdTriggerSupport::ShowBigBanner(*ads, BigBannerPostion);
    // Runs even without a facade.
    AdTriggerSupport::IconDisableWork();
}

void LoadingAd::OnDestroy() {
    // Uses the plain facade, so the placement last written stays.
    if (VarloAds* ads = AdTriggerSupport::Facade()) ads->HideBanner();
}

}  // namespace game
