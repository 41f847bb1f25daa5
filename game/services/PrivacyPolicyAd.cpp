/*
 * Hides the banner and switches the icon ad off on enable, then asks for the smart banner and
 * switches the icon ad on again on disable; the icon calls run even when the facade is null.
 */
#include "game/services/PrivacyPolicyAd.h"

#include "game/services/AdTriggerSupport.h"

namespace game {

void PrivacyPolicyAd::Describe(engine::TypeBuilder<PrivacyPolicyAd>& t) { t.field("sceneIndex", &PrivacyPolicyAd::sceneIndex); }

void PrivacyPolicyAd::OnEnable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) ads->HideBanner();
    AdTriggerSupport::IconDisableWork();
}

void PrivacyPolicyAd::OnDisable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) ads->ShowSmartBanner();
    AdTriggerSupport::IconEnableWork();
}

}  // namespace game
