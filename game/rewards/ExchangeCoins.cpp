/*
 * Converts the player's diamonds and gems into coins in one press. Enabling the panel looks up the
 * wheel, copies the balances from Coins_manager into the labels and raises a static flag on
 * RewardedVideo; disabling lowers that flag. onExchange depends on the lookup, because it
 * refreshes the wheel's counters through the stored reference.
 */
#include "game/rewards/ExchangeCoins.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/RewardsSupport.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/RewardedVideo.h"
#include "sdk/ads/Ads.h"

namespace game {

void ExchangeCoins::Describe(engine::TypeBuilder<ExchangeCoins>& t) {
    t.field("Diamonds", &ExchangeCoins::Diamonds)
        .field("Crystals", &ExchangeCoins::Crystals)
        .field("exchanged_diamonds", &ExchangeCoins::exchanged_diamonds)
        .field("exchanged_gems", &ExchangeCoins::exchanged_gems)
        .field("total_coins", &ExchangeCoins::total_coins)
        .field("showed_text", &ExchangeCoins::showed_text)
        .field("FortuneWheelManager", &ExchangeCoins::FortuneWheelManager)
        .method("onExchange", &ExchangeCoins::onExchange);
}

void ExchangeCoins::OnEnable() {
    FortuneWheelManager = engine::FindObjectOfType<game::FortuneWheelManager>();
    const Coins_manager& economy = Coins_manager::Require();
    Diamonds->text = std::to_string(economy.diamonds);
    Crystals->text = std::to_string(economy.Gems);
    RewardedVideo::IsExchangeCoins = true;
    engine::Log::Info("IsExchangeCoins Enabled  " + RewardsSupport::FlagText(true));
}

void ExchangeCoins::OnDisable() {
    RewardedVideo::IsExchangeCoins = false;
    engine::Log::Info("IsExchangeCoins   " + RewardsSupport::FlagText(false));
}

void ExchangeCoins::onExchange() {
    Coins_manager& economy = Coins_manager::Require();
    // These fields hold coin values, not counts, and must be worked out before the balances are
    // zeroed below. With 3 diamonds and 2 gems they become 150 and 40, so total_coins is 190 and a
    // balance of 100 rises to 290.
    exchanged_diamonds = RewardsSupport::Times(economy.diamonds, kCoinsPerDiamond);
    exchanged_gems = RewardsSupport::Times(economy.Gems, kCoinsPerGem);
    total_coins = RewardsSupport::Add(exchanged_diamonds, exchanged_gems);
    economy.coins = RewardsSupport::Add(economy.coins, total_coins);
    engine::Prefs::SetInt(keys::kCoins, economy.coins);
    engine::Prefs::SetInt(keys::kDiamonds, 0);
    engine::Prefs::SetInt(keys::kGems, 0);
    showed_text->text = std::to_string(economy.coins) + " Coins You Get After Exchanging";
    game::FortuneWheelManager& wheel = *FortuneWheelManager;
    // Besides the label this sets the wheel's own CurrentCoinsAmount, which decides whether a turn
    // is affordable there.
    wheel.ShowCoins(economy.coins);
    wheel.ShowGems(0);
    wheel.ShowDiamonds(0);
    // Zeroed only after the payout is computed; a further call would multiply 0 by both rates and
    // add nothing.
    economy.Gems = 0;
    economy.diamonds = 0;
    RewardedVideo* panel = engine::FindObjectOfType<RewardedVideo>();
    if (panel != nullptr) {
        sdk::Ads::LoadRewarded(RewardedVideo::RewardNo);
        engine::Log::Info("Reload RewardedVideo Exchange");
    }
    if (panel == nullptr) throw engine::MissingReference("the scene has no RewardedVideo panel");
    panel->ExchnageCoinsButton->interactable = false;
    CustomAnalytics::logLevelStarted("Coins", "Exchange");
}

}  // namespace game
