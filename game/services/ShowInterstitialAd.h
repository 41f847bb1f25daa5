#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Shows the interstitial of its placement when it is enabled.
class ShowInterstitialAd : public engine::Behaviour {
public:
    int sceneIndex = 0;  // authored placement

    static void Describe(engine::TypeBuilder<ShowInterstitialAd>& t);

    void OnEnable() override;
};

}  // namespace game
