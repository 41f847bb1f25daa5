/*
 * Holds the three balances in memory, writes each change to the preferences and passes it to the
 * wheel object, whose coroutines update the counters. Awake publishes the instance, and Start
 * chooses the mini-game and loads the balances; after that TaptoSpin charges turns, while the
 * OnWin methods pay prizes, either called directly or through compare. Charges and prizes keep one
 * order: record the old balance on the wheel, change and store it, record the new one, start the
 * coroutine.
 */
#include "game/rewards/Coins_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/rewards/RewardsSupport.h"

namespace game {

void Coins_manager::Describe(engine::TypeBuilder<Coins_manager>& t) {
    t.field("coins", &Coins_manager::coins)
        .field("diamonds", &Coins_manager::diamonds)
        .field("Gems", &Coins_manager::Gems)
        .field("FortuneWheelManager", &Coins_manager::FortuneWheelManager)
        .field("string1", &Coins_manager::string1)
        .field("string2", &Coins_manager::string2)
        .field("Games", &Coins_manager::Games)
        .field("No_Enough_Coins", &Coins_manager::No_Enough_Coins)
        .field("no", &Coins_manager::no)
        .method("ActiveGame", &Coins_manager::ActiveGame)
        .method("TaptoSpin", &Coins_manager::TaptoSpin)
        .method("OnWinCoins", &Coins_manager::OnWinCoins)
        .method("OnWinDiamonds", &Coins_manager::OnWinDiamonds)
        .method("OnWin10Diamonds", &Coins_manager::OnWin10Diamonds)
        .method("OnWinGems", &Coins_manager::OnWinGems)
        .method("compare", &Coins_manager::compare)
        .method("NotEnoughCoins", &Coins_manager::NotEnoughCoins);
}

Coins_manager& Coins_manager::Require() {
    Coins_manager* economy = instance.Get();
    if (economy == nullptr) throw engine::MissingReference("the scene has no Coins_manager");
    return *economy;
}

// The latest Awake wins: a second economy replaces the first as the one Require returns.
void Coins_manager::Awake() { instance = this; }

void Coins_manager::Start() {
    // Range leaves out its upper bound, so five games give an index from 0 to 4. A preset other
    // than -1 is used as it stands and must be a valid index into Games.
    no = MiniGamesIndex != -1 ? MiniGamesIndex : engine::Random::Range(0, Games.Length());
    ActiveGame();
    if (engine::Prefs::GetInt(keys::kFirstTime) != 0) {
        diamonds = engine::Prefs::GetInt(keys::kDiamonds);
        coins = engine::Prefs::GetInt(keys::kCoins);
        Gems = engine::Prefs::GetInt(keys::kGems);
        Wheel().ShowCoins(coins);
        Wheel().ShowGems(Gems);
        Wheel().ShowDiamonds(diamonds);
        return;
    }
    engine::Prefs::SetInt(keys::kFirstTime, 1);
    // The grant is added to the value the field already holds, so a starting 0 becomes 2000. Only
    // coins are granted and stored on the first run.
    coins = RewardsSupport::Add(coins, kFirstRunCoins);
    Wheel().ShowCoins(coins);
    engine::Prefs::SetInt(keys::kCoins, coins);
}

void Coins_manager::ActiveGame() { Games[no]->SetActive(true); }

int Coins_manager::TurnCost() const { return no == kDoubleWheelGame ? kDoubleWheelCost : Wheel().TurnCost; }

// The larger of the two limits applies: the double wheel costs 50 but needs 100 coins, while a
// turn costing 300 needs 300.
bool Coins_manager::CoversTurn() const { return coins >= std::max(kLeastCoinsForTurn, TurnCost()); }

// Charges without testing the balance; CoversTurn is the separate check for that.
void Coins_manager::TaptoSpin() {
    game::FortuneWheelManager& wheel = Wheel();
    // Must be taken before the charge. With 500 coins and a cost of 50, the wheel gets 500 as
    // previous and 450 as current amount.
    wheel.PreviousCoinsAmount = coins;
    // Widened before the negation, so no int cost can overflow here.
    coins = RewardsSupport::Add(coins, -static_cast<long long>(TurnCost()));
    engine::Prefs::SetInt(keys::kCoins, coins);
    wheel.CurrentCoinsAmount = coins;
    wheel.StartCoroutine(wheel.UpdateCoinsAmount());
}

void Coins_manager::OnWinCoins() {
    game::FortuneWheelManager& wheel = Wheel();
    // The + 1 makes the highest prize, 1499, reachable, because Range excludes its upper bound.
    const int prize = engine::Random::Range(kCoinPrizeLow, kCoinPrizeHigh + 1);
    wheel.PreviousCoinsAmount = coins;
    coins = RewardsSupport::Add(coins, prize);
    engine::Prefs::SetInt(keys::kCoins, coins);
    wheel.CurrentCoinsAmount = coins;
    wheel.StartCoroutine(wheel.UpdateCoinsAmount());
}

void Coins_manager::OnWinDiamonds() {
    engine::Log::Info("here diamonds");
    game::FortuneWheelManager& wheel = Wheel();
    wheel.PreviousAmountDiamonds = diamonds;
    diamonds = RewardsSupport::Add(diamonds, 1);
    engine::Prefs::SetInt(keys::kDiamonds, diamonds);
    wheel.CurrentAmountDiamonds = diamonds;
    wheel.StartCoroutine(wheel.UpdateDiamondsAmount());
}

void Coins_manager::OnWin10Diamonds() {
    engine::Log::Info("here 10 diamonds");
    game::FortuneWheelManager& wheel = Wheel();
    wheel.PreviousAmountDiamonds = diamonds;
    diamonds = RewardsSupport::Add(diamonds, 10);
    engine::Prefs::SetInt(keys::kDiamonds, diamonds);
    wheel.CurrentAmountDiamonds = diamonds;
    wheel.StartCoroutine(wheel.UpdateDiamondsAmount());
}

// Uses the gem pair of amounts on the wheel, separate from the coin and diamond pairs, so prizes
// paid together do not overwrite each other's values.
void Coins_manager::OnWinGems() {
    engine::Log::Info("here gems");
    game::FortuneWheelManager& wheel = Wheel();
    wheel.PreviousAmountGems = Gems;
    Gems = RewardsSupport::Add(Gems, 10);
    engine::Prefs::SetInt(keys::kGems, Gems);
    wheel.CurrentAmountGems = Gems;
    wheel.StartCoroutine(wheel.UpdateGemsAmount());
}

void Coins_manager::compare() {
    game::FortuneWheelManager& wheel = Wheel();
    engine::Log::Error("Count " + std::to_string(wheel.SpinCount));
    engine::Log::Info("Better Luck Next Time");
    // The count is read before this call raises it, so the request belongs to the compare that
    // begins with a count of 1, and only on the double wheel.
    if (wheel.SpinCount == 1 && no == kDoubleWheelGame) {
        engine::Log::Error("Count " + std::to_string(no));
        RewardsSupport::RequestInterstitial();
    }
    // Both tags are used up here, so a pointer that finds no sector next time cannot match
    // a tag left over from this spin.
    const std::string first = std::exchange(string1, {});
    const std::string second = std::exchange(string2, {});
    if (first == second) PayDoubleWheel(first);
    // Raised whether or not the tags matched, so it counts turns compared, not wins.
    ++wheel.SpinCount;
}

void Coins_manager::PayDoubleWheel(const std::string& tag) {
    if (tag == "Jewels") {
        OnWinGems();
    } else if (tag == "Coins") {
        OnWinCoins();
    } else if (tag == "Gift") {
        // Range(0, 2) yields 0 or 1: 0 pays coins, 1 pays gems.
        if (engine::Random::Range(0, 2) == 0) {
            OnWinCoins();
        } else {
            OnWinGems();
        }
    } else {
        // A tag with none of the three names above pays all three currencies: a random coin prize,
        // 10 gems and 1 diamond.
        OnWinCoins();
        OnWinGems();
        OnWinDiamonds();
    }
}

void Coins_manager::NotEnoughCoins() { No_Enough_Coins->SetActive(true); }

}  // namespace game
