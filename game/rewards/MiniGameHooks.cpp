/*
 * Puts the game's economy in front of the mini-game package's turns. The package hands its
 * controller, wheel or slot to a hook, which checks the balance through Coins_manager, then the
 * tries, and only then charges and starts the turn. Opening a slot and resetting a game go through
 * the same class, so payment and ad requests stay out of the package.
 */
#include "game/rewards/MiniGameHooks.h"

#include <string>

#include "addons/minigames/PrizeWheel.h"
#include "addons/minigames/TreasureSlot.h"
#include "addons/minigames/TurnController.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/RewardsSupport.h"
#include "game/rewards/TryManager.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/RewardedVideo.h"
#include "sdk/ads/Ads.h"

namespace game {

void MiniGameHooks::Describe(engine::TypeBuilder<MiniGameHooks>& t) { t.base<minigames::GameHooks>(); }

void MiniGameHooks::ValidateTurn(minigames::TurnController& controller) {
    Coins_manager& economy = Coins_manager::Require();
    if (!economy.CoversTurn()) {
        economy.NotEnoughCoins();
        return;
    }
    // Tries come from the controller's own freeTurns here, whereas StartSpin asks TryManager.
    if (controller.freeTurns < 1) {
        controller.ShowNotEnoughTries();
        controller.DisableSectors();
        return;
    }
    controller.DisableSectors();
    // The sectors are switched back on by method name after a delay: 3 seconds for a star wheel,
    // 4.5 otherwise. Renaming EnableSectors would not be caught by the compiler.
    controller.Invoke("EnableSectors", controller.isStarWheel ? kStarSectorsOffSeconds : kSectorsOffSeconds);
    economy.TaptoSpin();
    engine::Log::Info("check");
    if (!controller.isPlaying) {
        controller.CancelTurn();
        return;
    }
    controller.TakeTurn();
    controller.StartTurn();
}

void MiniGameHooks::StartSpin(minigames::PrizeWheel& wheel) {
    Coins_manager& economy = Coins_manager::Require();
    if (!economy.CoversTurn()) {
        economy.NotEnoughCoins();
        return;
    }
    TryManager& tries = TryManager::Require();
    if (tries.Tries < 1) {
        wheel.ShowNotEnoughTries();
        return;
    }
    wheel.DisableSectors();
    wheel.Invoke("EnableSectors", kWheelSectorsOffSeconds);
    economy.TaptoSpin();
    // Cleared before PlayTurn, so a reward forced earlier does not carry over into this spin.
    wheel.ClearForcedReward();
    wheel.PlayTurn();
    tries.OnSpin();
}

void MiniGameHooks::OpenSlot(minigames::TreasureSlot& slot) {
    if (!slot.hasReward) {
        engine::Log::Info("Empty Reward");
        return;
    }
    engine::Log::Info("Full Reward");
    Coins_manager& economy = Coins_manager::Require();
    // The interstitial is tied to this one game; the prize below is paid for a full slot in the
    // others as well.
    if (economy.no == kTreasureGame) {
        engine::Log::Error("Count " + std::to_string(economy.no));
        RewardsSupport::RequestInterstitial();
    }
    economy.OnWinCoins();
}

void MiniGameHooks::ResetGame(minigames::TurnController& controller) {
    controller.StopGame();
    controller.StartGame();
    RewardedVideo* panel = engine::FindObjectOfType<RewardedVideo>();
    if (panel != nullptr) {
        sdk::Ads::LoadRewarded(RewardedVideo::RewardNo);
        engine::Log::Info("Reload RewardedVideo Reset Game ");
    }
    if (panel == nullptr) throw engine::MissingReference("the scene has no RewardedVideo panel");
    // Locked again once the free turn has been used for the restart above.
    panel->FreeTurnButton->interactable = false;
    CustomAnalytics::logLevelStarted("Spin", "GetFreeTurn");
}

}  // namespace game
