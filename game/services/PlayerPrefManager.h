#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Owns the ads-removed flag and the three currency balances in the preference store. The
// first live instance registers itself; a later one destroys its own object.
class PlayerPrefManager : public engine::Behaviour {
public:
    // The registered instance; empty until one registers or is found.
    inline static engine::Ref<PlayerPrefManager> _instance;

    // Returns the registered instance, else searches the loaded scenes and registers what it
    // finds (possibly nothing); when the search fails (no engine runs), logs why and
    // registers the one instance attached to no object (made on first need).
    static engine::Ref<PlayerPrefManager> Instance();

    static void Describe(engine::TypeBuilder<PlayerPrefManager>& t);

    void Awake() override;
    void Start() override;

    // True when "RemoveAds" holds anything but 0.
    bool IsAdsRemoved();
    // Stores "RemoveAds" = 1.
    void RemoveAds();
    // Adds to a balance (a negative amount subtracts). Sums are taken in 64 bits and held
    // at the 32-bit limits, so a huge amount never wraps a balance round.
    void SetGameCoins(int coins);
    void SetGameDiamonds(int diamond);
    void SetGameGems(int Gems);
    // Adds coins, then diamonds, then gems.
    void SetGameReward(int coins, int diamond, int Gems);
    // Returns a balance; a missing key reads 0.
    int GetGameCoins();
    int GetGameDiamonds();
    int GetGameGems();

private:
    // Set in Awake by a later instance that removes its object: it starts nothing.
    bool duplicate_ = false;

    // True when `candidate` is a live instance on a scene object that is not going away.
    static bool IsServing(const engine::Ref<PlayerPrefManager>& candidate);
};

}  // namespace game
