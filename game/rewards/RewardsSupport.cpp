#include "game/rewards/RewardsSupport.h"

#include <algorithm>
#include <limits>

#include "engine/core/Scene.h"
#include "game/services/MiniGamesAds.h"

namespace game {
namespace {

int Held(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int RewardsSupport::Add(int balance, long long amount) {
    // Both terms fit in 33 bits once the amount is held, so the sum cannot overflow.
    return Held(static_cast<long long>(balance) + static_cast<long long>(Held(amount)));
}

int RewardsSupport::Times(int count, int rate) { return Held(static_cast<long long>(count) * rate); }

void RewardsSupport::RequestInterstitial() {
    if (MiniGamesAds* ads = engine::FindObjectOfType<MiniGamesAds>()) ads->ShowInterstitial();
}

std::string RewardsSupport::FlagText(bool value) { return value ? "True" : "False"; }

}  // namespace game
