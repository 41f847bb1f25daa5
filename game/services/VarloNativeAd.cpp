/*
 * Requests the placement's native ad over this object on enable and hides it on disable; when
 * AdTriggerSupport gives no facade, just the log line is written.
 */
#include "game/services/VarloNativeAd.h"

#include "engine/core/Log.h"
#include "game/services/AdTriggerSupport.h"

namespace game {

void VarloNativeAd::Describe(engine::TypeBuilder<VarloNativeAd>& t) { t.field("sceneIndex", &VarloNativeAd::sceneIndex); }

void VarloNativeAd::OnEnable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) ads->ShowNativeAd(&gameObject());
    engine::Log::Info("VarloNativeAd OnEnable");
}

void VarloNativeAd::OnDisable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) ads->HideNativeAd();
    engine::Log::Info("VarloNativeAd OnDisable");
}

}  // namespace game
