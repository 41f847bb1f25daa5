/*
 * Switches ads as a panel opens and closes: OnEnable asks for the big banner and an interstitial,
 * OnDisable for the smart banner, and both switch the icon ad through AdTriggerSupport.
 * NativeAdShown decides whether the big banner is left out.
 */
#include "game/services/PanelAds.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/services/AdTriggerSupport.h"
#include "game/services/VarloNativeAd.h"

namespace game {

void PanelAds::Describe(engine::TypeBuilder<PanelAds>& t) {
    t.field("BigBannerPostion", &PanelAds::BigBannerPostion)
        .field("bigBannerIndex", &PanelAds::bigBannerIndex)
        .field("smartBannerIndex", &PanelAds::smartBannerIndex);
}

bool PanelAds::NativeAdShown() const {
    if (engine::FindObjectOfType<VarloNativeAd>()) return true;
    // The panel's children get their activation after this hook, so look for those that will.
    const engine::GameObject& panel = gameObject();
    for (VarloNativeAd* native : panel.GetComponentsInChildren<VarloNativeAd>(true)) {
        // A disabled component, or one on its way out, does not count even when its objects are
        // active.
        if (!native->enabled() || native->IsBeingDestroyed()) continue;
        bool active = true;
        // Checks each object's own flag from the native ad up to, but not including, the panel.
        // With panel > A > B, an inactive A rules out a native ad on B although B itself is
        // active.
        for (const engine::GameObject* object = &native->gameObject(); object && object != &panel;
             object = object->parent()) {
            active = active && object->activeSelf();
        }
        if (active) return true;
    }
    return false;
}

void PanelAds::OnEnable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(bigBannerIndex)) {
        if (!NativeAdShown()) AdTriggerSupport::ShowBigBanner(*ads, BigBannerPostion);
        ads->ShowInterstitial();
    }
    AdTriggerSupport::IconDisableWork();
}

void PanelAds::OnDisable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(smartBannerIndex)) ads->ShowSmartBanner();
    AdTriggerSupport::IconEnableWork();
    engine::Log::Info("OnDisable In PanelAds");
}

void PanelAds::OnDestroy() {
    AdTriggerSupport::Facade(bigBannerIndex);
    AdTriggerSupport::IconDisableWork();
    engine::Log::Info("OnDestroy In PanelAds");
}

}  // namespace game
