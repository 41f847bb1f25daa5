#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/rewards/FortuneWheelManager.h"

namespace game {

// The exchange panel: while it is open (RewardedVideo::IsExchangeCoins), a completed rewarded
// video unlocks its exchange button, which turns every diamond into 50 coins and every gem into 20.
class ExchangeCoins : public engine::Behaviour {
public:
    static constexpr int kCoinsPerDiamond = 50;
    static constexpr int kCoinsPerGem = 20;

    engine::Ref<engine::Text> Diamonds;     // authored
    engine::Ref<engine::Text> Crystals;     // authored
    int exchanged_diamonds = 0;
    int exchanged_gems = 0;
    int total_coins = 0;
    engine::Ref<engine::Text> showed_text;  // authored
    engine::Ref<game::FortuneWheelManager> FortuneWheelManager;

    static void Describe(engine::TypeBuilder<ExchangeCoins>& t);

    // Shows the balances and flags the panel open.
    void OnEnable() override;
    // Flags the panel closed.
    void OnDisable() override;
    // The exchange button: pays out the diamonds and gems as coins and locks the button again.
    void onExchange();
};

}  // namespace game
