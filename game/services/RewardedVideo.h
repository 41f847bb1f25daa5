#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

// The reward wheel's rewarded-video panel. It asks the SDK directly (placements 1 and 0), so
// the ads-removed flag does not apply; the facade unlocks its buttons when a video completes.
class RewardedVideo : public engine::Behaviour {
public:
    // Placement (0 or 1) of the rewarded video last requested or shown on demand.
    inline static int RewardNo = 0;
    // True while the exchange panel is open: a completed video unlocks the exchange button.
    inline static bool IsExchangeCoins = false;
    // True while the free-turn panel is open: a completed video unlocks the free-turn button.
    inline static bool IsGetFreeTurn = false;

    engine::Ref<engine::Button> ExchnageCoinsButton;  // authored
    engine::Ref<engine::Button> FreeTurnButton;       // authored

    static void Describe(engine::TypeBuilder<RewardedVideo>& t);

    // Resets RewardNo and preloads a video for placement 1.
    void OnEnable() override;
    // Preloads what is missing, then plays placement 1's video, else placement 0's.
    void OnShowRewardedVideo();
    // SDK events, logged only.
    void onRewardedVideoAdShown();
    void onRewardedVideoAdCompleted();
};

}  // namespace game
