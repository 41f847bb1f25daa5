/*
 * Keeps one manager registered in _instance and passes the ads-removed flag and the balances
 * straight to and from engine::Prefs, so the object caches none of them. Awake claims the
 * registration or marks itself a duplicate. Instance() hands out the registered manager while
 * IsServing accepts it, and otherwise searches again.
 */
#include "game/services/PlayerPrefManager.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"

namespace game {
namespace {

// Holds the instance made when the search fails. Never freed, so it cannot outlive the
// engine's object table at exit.
std::unique_ptr<PlayerPrefManager>& DetachedInstance() {
    static auto* holder = new std::unique_ptr<PlayerPrefManager>();
    return *holder;
}

void AddToBalance(std::string_view key, int amount) {
    // Widening one operand first makes the addition 64-bit: 2147483647 + 1 gives 2147483648, which
    // the clamp brings back to 2147483647. Added as int, the sum would overflow, which is
    // undefined behaviour.
    std::int64_t sum = std::int64_t{engine::Prefs::GetInt(key)} + amount;
    sum = std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    engine::Prefs::SetInt(key, static_cast<int>(sum));
}

}  // namespace

bool PlayerPrefManager::IsServing(const engine::Ref<PlayerPrefManager>& candidate) {
    PlayerPrefManager* instance = candidate.Get();
    // The detached instance has no owner and so fails this test. While it is registered,
    // Instance() searches again on each call, and a scene instance can still take over in Awake.
    return instance != nullptr && instance->OwnerOrNull() != nullptr && !instance->IsBeingDestroyed() &&
           !instance->duplicate_;
}

engine::Ref<PlayerPrefManager> PlayerPrefManager::Instance() {
    if (IsServing(_instance)) return _instance;
    try {
        engine::Engine::Get();  // searching without a running engine is an error
        // Finding nothing is not an error here: the reference becomes empty and is returned so.
        // Only an exception leads to the detached instance.
        _instance = engine::FindObjectOfType<PlayerPrefManager>();
    } catch (const std::exception& e) {
        engine::Log::Info(e.what());
        // One detached instance serves every such call, so what a caller wrote into it stays.
        if (!DetachedInstance()) DetachedInstance() = std::make_unique<PlayerPrefManager>();
        _instance = DetachedInstance().get();
    }
    return _instance;
}

void PlayerPrefManager::Describe(engine::TypeBuilder<PlayerPrefManager>& t) {
    t.method("IsAdsRemoved", &PlayerPrefManager::IsAdsRemoved)
        .method("RemoveAds", &PlayerPrefManager::RemoveAds)
        .method("SetGameCoins", &PlayerPrefManager::SetGameCoins)
        .method("SetGameDiamonds", &PlayerPrefManager::SetGameDiamonds)
        .method("SetGameGems", &PlayerPrefManager::SetGameGems)
        .method("GetGameCoins", &PlayerPrefManager::GetGameCoins)
        .method("GetGameDiamonds", &PlayerPrefManager::GetGameDiamonds)
        .method("GetGameGems", &PlayerPrefManager::GetGameGems);
}

void PlayerPrefManager::Awake() {
    if (IsServing(_instance) && _instance.Get() != this) {
        // Set before the destruction is requested, so IsServing rejects this instance and Start
        // stays silent should it still run.
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
}

void PlayerPrefManager::Start() {
    if (duplicate_) return;
    engine::Log::Info("initialized PlayerPrefManager");
}

bool PlayerPrefManager::IsAdsRemoved() { return engine::Prefs::GetInt(keys::kRemoveAds) != 0; }

void PlayerPrefManager::RemoveAds() { engine::Prefs::SetInt(keys::kRemoveAds, 1); }

// The argument is a change, not a new total: with 120 stored, SetGameCoins(50) leaves 170 and
// SetGameCoins(-20) leaves 100.
void PlayerPrefManager::SetGameCoins(int coins) { AddToBalance(keys::kCoins, coins); }

void PlayerPrefManager::SetGameDiamonds(int diamond) { AddToBalance(keys::kDiamonds, diamond); }

void PlayerPrefManager::SetGameGems(int Gems) { AddToBalance(keys::kGems, Gems); }

// Each balance is read, clamped and written on its own, so one that reaches its limit does not
// affect the others.
void PlayerPrefManager::SetGameReward(int coins, int diamond, int Gems) {
    SetGameCoins(coins);
    SetGameDiamonds(diamond);
    SetGameGems(Gems);
}

int PlayerPrefManager::GetGameCoins() { return engine::Prefs::GetInt(keys::kCoins); }

int PlayerPrefManager::GetGameDiamonds() { return engine::Prefs::GetInt(keys::kDiamonds); }

int PlayerPrefManager::GetGameGems() { return engine::Prefs::GetInt(keys::kGems); }

}  // namespace game
