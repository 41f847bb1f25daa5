#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/BannerPostion.h"

namespace game {

// The in-game panels' trigger. Opening: a big banner (unless a native ad shows) and an
// interstitial, both with bigBannerIndex, and the icon ad gives way. Closing: the smart
// banner with smartBannerIndex and the icon ad back.
class PanelAds : public engine::Behaviour {
public:
    BannerPostion BigBannerPostion = BannerPostion::TopLeft;
    int bigBannerIndex = 0;
    int smartBannerIndex = 0;

    static void Describe(engine::TypeBuilder<PanelAds>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // True when a native-ad placeholder is active in the loaded scenes, counting those in this
    // panel's own subtree that are coming alive together with it.
    bool NativeAdShown() const;
};

}  // namespace game
