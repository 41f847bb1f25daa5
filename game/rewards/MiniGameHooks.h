#pragma once

#include "addons/minigames/GameHooks.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// How the reward scene runs the mini-game package: coins, tries and payment before each
// turn, the prize for an opened treasure slot, and the free-turn reset.
class MiniGameHooks : public minigames::GameHooks {
public:
    static constexpr float kStarSectorsOffSeconds = 3.0f;
    static constexpr float kSectorsOffSeconds = 4.5f;
    static constexpr float kWheelSectorsOffSeconds = 2.4f;
    static constexpr int kTreasureGame = 3;

    static void Describe(engine::TypeBuilder<MiniGameHooks>& t);

    // Refuses a turn the coins or free turns do not cover, else charges it and starts it.
    void ValidateTurn(minigames::TurnController& controller) override;
    // Refuses a spin the coins or tries do not cover, else charges it and spins.
    void StartSpin(minigames::PrizeWheel& wheel) override;
    // Pays a full slot.
    void OpenSlot(minigames::TreasureSlot& slot) override;
    // Restarts the game, reloads a rewarded video and locks the free-turn button again.
    void ResetGame(minigames::TurnController& controller) override;
};

}  // namespace game
