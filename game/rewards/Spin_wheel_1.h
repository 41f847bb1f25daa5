#pragma once

#include <string>

#include "addons/minigames/PointerLanding.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The pointer of a single prize wheel: pays the prize of the sector it lands on by the rule
// sets its flags name, counts the spin and asks for the mini-game's interstitial.
class Spin_wheel_1 : public minigames::PointerLanding {
public:
    static constexpr int kStarWheelGame = 2;
    static constexpr int kOddLandingGame = 5;
    static constexpr int kOddLandingLoggedGame = 7;

    bool random_spinwheel = false;     // authored: coins-only rules
    bool diamonds_Spin_wheel = false;  // authored: diamonds rules
    bool WheelStar = false;            // authored: star rules

    static void Describe(engine::TypeBuilder<Spin_wheel_1>& t);

    void OnTriggerEnter2D(minigames::Collider2D& other) override;

private:
    static void CoinsOnlyRules(const std::string& tag);
    static void DiamondsRules(const std::string& tag);
    static void StarRules(const std::string& tag);
    static void InterstitialRules(int landings, int game);
};

}  // namespace game
