/*
 * Turns the tag of the sector a pointer lands on into prizes. The trigger handler reads the tag,
 * applies the rule set chosen by the component's flags, and pays through Coins_manager. It then
 * counts the landing on the fortune wheel's shared SpinCount and uses the new count to decide on
 * an interstitial.
 */
#include "game/rewards/Spin_wheel_1.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/RewardsSupport.h"

namespace game {
namespace {

constexpr const char* kBetterLuck = "Better Luck Next Time";

}  // namespace

void Spin_wheel_1::Describe(engine::TypeBuilder<Spin_wheel_1>& t) {
    t.base<minigames::PointerLanding>()
        .field("random_spinwheel", &Spin_wheel_1::random_spinwheel)
        .field("diamonds_Spin_wheel", &Spin_wheel_1::diamonds_Spin_wheel)
        .field("WheelStar", &Spin_wheel_1::WheelStar);
}

void Spin_wheel_1::OnTriggerEnter2D(minigames::Collider2D& other) {
    const std::string tag = other.gameObject().tag();
    Coins_manager& economy = Coins_manager::Require();
    FortuneWheelManager& wheel = *economy.FortuneWheelManager;
    engine::Log::Info("Spin Count  " + std::to_string(wheel.SpinCount));
    engine::Log::Info(tag);
    // The three flags are tested independently, so a component with two of them set applies both
    // rule sets to the same tag.
    if (random_spinwheel) CoinsOnlyRules(tag);
    if (diamonds_Spin_wheel) DiamondsRules(tag);
    if (WheelStar) StarRules(tag);
    // Raised before the interstitial check, so the rules see this landing included: a count of 2
    // becomes 3 and meets the every-third rule.
    ++wheel.SpinCount;
    InterstitialRules(wheel.SpinCount, economy.no);
}

void Spin_wheel_1::CoinsOnlyRules(const std::string& tag) {
    if (tag == "Coins") {
        engine::Log::Info("You Won Coins");
        Coins_manager::Require().OnWinCoins();
        return;
    }
    engine::Log::Info(kBetterLuck);
}

void Spin_wheel_1::DiamondsRules(const std::string& tag) {
    Coins_manager& economy = Coins_manager::Require();
    if (tag == "10") {
        engine::Log::Info("You Won");
        economy.OnWin10Diamonds();
    } else if (tag == "Diamonds") {
        engine::Log::Info("You Won");
        economy.OnWinDiamonds();
    } else if (tag == "Jewels") {
        engine::Log::Info("You Won");
        economy.OnWinGems();
    } else if (tag == "Coins") {
        engine::Log::Info("You Won coins");
        economy.OnWinCoins();
    } else {
        engine::Log::Info(kBetterLuck);
    }
}

// Pays by exclusion: Empty wins nothing, Coins wins coins, and any other tag wins coins, ten
// diamonds and gems together. A new or misspelled tag therefore gets the full prize.
void Spin_wheel_1::StarRules(const std::string& tag) {
    Coins_manager& economy = Coins_manager::Require();
    if (tag == "Empty") {
        engine::Log::Info(kBetterLuck);
        return;
    }
    engine::Log::Info("You Won coins");
    economy.OnWinCoins();
    if (tag == "Coins") return;
    economy.OnWin10Diamonds();
    economy.OnWinGems();
}

// The star wheel game asks on counts 3, 6 and 9, the two odd-landing games on 1, 3 and 5; other
// games ask for nothing here. The error-level lines only record the game number and do not signal
// a failure.
void Spin_wheel_1::InterstitialRules(int landings, int game) {
    const bool odd = landings % 2 != 0;
    if (game == kStarWheelGame && landings % 3 == 0) {
        engine::Log::Error("Count " + std::to_string(game));
        RewardsSupport::RequestInterstitial();
    } else if (game == kOddLandingGame && odd) {
        RewardsSupport::RequestInterstitial();
    } else if (game == kOddLandingLoggedGame && odd) {
        engine::Log::Error("Count " + std::to_string(game));
        RewardsSupport::RequestInterstitial();
    }
}

}  // namespace game
