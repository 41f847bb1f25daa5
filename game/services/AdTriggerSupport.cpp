#include "game/services/AdTriggerSupport.h"

#include "engine/core/Scene.h"
#include "game/services/VarloIconAd.h"

namespace game {

VarloAds* AdTriggerSupport::Facade() { return VarloAds::Instance().Get(); }

VarloAds* AdTriggerSupport::Facade(int placement) {
    VarloAds* ads = Facade();
    if (ads) ads->SceneIndex = placement;
    return ads;
}

void AdTriggerSupport::ShowBigBanner(VarloAds& ads, BannerPostion position) {
    if (position == BannerPostion::TopRight) ads.ShowBigBannerTopRight();
    else ads.ShowBigBannerTopLeft();
}

void AdTriggerSupport::IconEnableWork() {
    if (VarloIconAd* placeholder = engine::FindObjectOfType<VarloIconAd>()) placeholder->EnableWork();
}

void AdTriggerSupport::IconDisableWork() {
    if (VarloIconAd* placeholder = engine::FindObjectOfType<VarloIconAd>()) placeholder->DisableWork();
}

engine::Routine AdTriggerSupport::IconCycle(engine::GameObject& icon, const int& placement, float shownSeconds,
                                           float hiddenSeconds) {
    while (true) {
        co_await engine::WaitForSeconds{shownSeconds};
        VarloAds* ads = Facade(placement);
        if (ads) ads->HideAdIcon(&icon);
        co_await engine::WaitForSeconds{hiddenSeconds};
        if ((ads = Facade())) ads->ShowAdIcon(&icon);
    }
}

}  // namespace game
