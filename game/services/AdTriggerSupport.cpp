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

}  // namespace game
