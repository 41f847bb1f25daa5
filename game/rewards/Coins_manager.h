#pragma once

#include <string>

#include "engine/core/Array.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/rewards/FortuneWheelManager.h"

namespace game {

// The reward scene's economy: picks the mini-game to show, keeps the coin, diamond and gem
// balances (every change is stored at once), charges each mini-game turn and pays prizes
// on the fortune wheel's counters.
class Coins_manager : public engine::Behaviour {
public:
    static constexpr int kFirstRunCoins = 2000;
    static constexpr int kDoubleWheelGame = 4;
    static constexpr int kDoubleWheelCost = 50;
    static constexpr int kLeastCoinsForTurn = 100;
    static constexpr int kCoinPrizeLow = 100;
    static constexpr int kCoinPrizeHigh = 1499;

    // The most recently created economy.
    inline static engine::Ref<Coins_manager> instance;
    // Preset mini-game index; -1 picks one at random.
    inline static int MiniGamesIndex = -1;

    int coins = 0;
    int diamonds = 0;
    int Gems = 0;
    engine::Ref<game::FortuneWheelManager> FortuneWheelManager;  // authored
    std::string string1;
    std::string string2;
    engine::Array<engine::Ref<engine::GameObject>> Games;  // authored
    engine::Ref<engine::GameObject> No_Enough_Coins;       // authored
    int no = 0;

    static void Describe(engine::TypeBuilder<Coins_manager>& t);

    void Awake() override;
    // Picks and shows the mini-game, then loads the balances (or grants the first-run coins).
    void Start() override;

    // Activates the chosen mini-game.
    void ActiveGame();
    // Pays for a mini-game turn.
    void TaptoSpin();
    // Coin prize of 100 to 1499.
    void OnWinCoins();
    // Diamond prizes of 1 and 10.
    void OnWinDiamonds();
    void OnWin10Diamonds();
    // Gem prize of 10.
    void OnWinGems();
    // Pays the double wheel when both pointers landed on the same prize.
    void compare();
    // Shows the not-enough-coins panel.
    void NotEnoughCoins();

    // Returns what a turn of the active mini-game costs.
    int TurnCost() const;
    // True when the coins allow a mini-game turn: at least 100 and at least the turn's cost.
    bool CoversTurn() const;

    // Returns the live economy; throws MissingReference when there is none.
    static Coins_manager& Require();

private:
    game::FortuneWheelManager& Wheel() const { return *FortuneWheelManager; }
    // Pays the double wheel's prize for a tag both pointers landed on.
    void PayDoubleWheel(const std::string& tag);
};

}  // namespace game
