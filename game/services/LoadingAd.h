#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/BannerPostion.h"

namespace game {

// The loading screens' trigger: a big banner while the screen shows (the icon ad gives way),
// the banner hidden when the screen goes away.
class LoadingAd : public engine::Behaviour {
public:
    int sceneIndex = 0;  // authored placement
    BannerPostion BigBannerPostion = BannerPostion::TopLeft;

    static void Describe(engine::TypeBuilder<LoadingAd>& t);

    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace game
