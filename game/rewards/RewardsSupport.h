#pragma once

#include <string>

namespace game {

// What the reward-wheel components share: balance arithmetic that never wraps, the
// mini-games' interstitial, and the texts the game writes for its flags.
class RewardsSupport {
public:
    // Returns `balance + amount`, held at the 32-bit limits.
    static int Add(int balance, long long amount);
    // Returns `count * rate`, held at the 32-bit limits.
    static int Times(int count, int rate);
    // Asks the scene's MiniGamesAds for its interstitial; does nothing when there is none.
    static void RequestInterstitial();
    // Returns "True" or "False", as the game's log lines write a flag.
    static std::string FlagText(bool value);
};

}  // namespace game
