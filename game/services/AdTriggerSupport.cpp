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

namespace {

// The routine's body is a member function, not a free one: clang 14 cannot build a free
// coroutine with both UBSan's function-type check and libFuzzer's coverage hooks ("cannot
// represent a difference across sections"). The object holds nothing.
struct IconCycleRoutine {
    engine::Routine Run(engine::GameObject& icon, const int& placement, float shownSeconds, float hiddenSeconds) const {
        while (true) {
            co_await engine::WaitForSeconds{shownSeconds};
            VarloAds* ads = AdTriggerSupport::Facade(placement);
            if (ads) ads->HideAdIcon(&icon);
            co_await engine::WaitForSeconds{hiddenSeconds};
            if ((ads = AdTriggerSupport::Facade())) ads->ShowAdIcon(&icon);
        }
    }
};
constexpr IconCycleRoutine kIconCycle{};

}  // namespace

engine::Routine AdTriggerSupport::IconCycle(engine::GameObject& icon, const int& placement, float shownSeconds,
                                           float hiddenSeconds) {
    return kIconCycle.Run(icon, placement, shownSeconds, hiddenSeconds);
}

}  // namespace game
