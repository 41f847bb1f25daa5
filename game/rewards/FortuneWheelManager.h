#pragma once

#include "engine/core/Array.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// The reward scene's fortune wheel: a turn costs TurnCost coins and a try; the wheel turns
// five times plus the picked sector's angle in four seconds on a smootherstep curve and pays
// the prize of the angle it stops at. It also owns the animated coin, diamond and gem
// counters, which the economy drives for its own prizes.
class FortuneWheelManager : public engine::Behaviour {
public:
    static constexpr int kSectorCount = 12;
    static constexpr float kSectorStep = 30.0f;
    static constexpr float kFullTurnsDegrees = 1800.0f;
    static constexpr float kSpinSeconds = 4.0f;
    static constexpr float kCounterSeconds = 0.5f;
    static constexpr float kDeltaSeconds = 1.0f;

    engine::Ref<engine::GameObject> NotEnoughTries;  // authored
    bool _isStarted = false;
    engine::Array<float> _sectorsAngles;
    float _finalAngle = 0;
    float _startAngle = 0;
    float _currentLerpRotationTime = 0;
    engine::Ref<engine::Button> TurnButton;          // authored
    engine::Ref<engine::GameObject> Circle;          // authored
    engine::Ref<engine::Text> CoinsDeltaText;        // authored
    engine::Ref<engine::Text> CurrentCoinsText;      // authored
    int TurnCost = 300;
    int CurrentCoinsAmount = 0;
    int PreviousCoinsAmount = 0;
    engine::Ref<engine::Text> Diamonds;              // authored
    engine::Ref<engine::Text> Gems;                  // authored
    int CurrentAmountDiamonds = 0;
    int PreviousAmountDiamonds = 0;
    int CurrentAmountGems = 0;
    int PreviousAmountGems = 0;
    int SpinCount = 0;

    static void Describe(engine::TypeBuilder<FortuneWheelManager>& t);

    void Start() override;
    // Dims the spin button while no turn is possible and turns the wheel during a spin.
    void Update() override;

    // The spin button: takes a try and, with enough coins, starts a spin. A press while the
    // wheel turns is ignored.
    void TurnWheel();
    // Adds a prize to the coin amount and shows it.
    void RewardCoins(int awardCoins);
    // Count the coin, diamond or gem label from its previous to its current amount in 0.5 s.
    engine::Routine UpdateCoinsAmount();
    engine::Routine UpdateDiamondsAmount();
    engine::Routine UpdateGemsAmount();
    // Hides the coin change label after one second of scaled time.
    engine::Routine HideCoinsDelta();

    // Shows a balance on a counter at once: its label and both of its amounts.
    void ShowCoins(int amount);
    void ShowDiamonds(int amount);
    void ShowGems(int amount);

    // Returns the prize of a stop angle (the integer part of the angle after a spin).
    static int PrizeForStopAngle(int stopAngle);

private:
    void EndSpin();
    void AwardByStopAngle();
    void DimTurnButton(bool usable);
    engine::Routine CountUp(int FortuneWheelManager::*previous, int FortuneWheelManager::*current,
                            engine::Ref<engine::Text> FortuneWheelManager::*label);
};

}  // namespace game
