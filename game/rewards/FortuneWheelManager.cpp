/*
 * Runs a spinning prize wheel and the animated balance labels around it. TurnWheel charges the
 * cost, picks the sector and fixes the final angle up front; Update then only plays the motion,
 * and EndSpin derives the prize from that same angle. The _isStarted flag ties these together: it
 * blocks a second turn and switches the motion on and off. Changes to the coin amount are shown by
 * coroutines that move the label from the previous amount to the current one.
 */
#include "game/rewards/FortuneWheelManager.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/rewards/RewardsSupport.h"
#include "game/rewards/TryManager.h"

namespace game {
namespace {

// The smootherstep curve on [0, 1].
float Smootherstep(float s) {
    // Starts and ends with zero slope, so the wheel eases in and out: 0 gives 0, 0.5 gives 0.125 *
    // 4 = 0.5, and 1 gives 1.
    float e = s * s * s * (s * (6 * s - 15) + 10);
    return engine::Clamp01(e);
}

// Returns the integer part of a counter between two amounts, without wrapping.
int Between(int previous, int current, float share) {
    // The difference is taken in double because two int amounts far apart could overflow int. From
    // 1000 to 700 at share 0.5 this gives 850; counting down works the same way as counting up.
    double value = static_cast<double>(previous) + (static_cast<double>(current) - previous) * share;
    return static_cast<int>(std::trunc(value));
}

}  // namespace

void FortuneWheelManager::Describe(engine::TypeBuilder<FortuneWheelManager>& t) {
    using F = FortuneWheelManager;
    t.field("NotEnoughTries", &F::NotEnoughTries)
        .field("_isStarted", &F::_isStarted)
        .field("_sectorsAngles", &F::_sectorsAngles)
        .field("_finalAngle", &F::_finalAngle)
        .field("_startAngle", &F::_startAngle)
        .field("_currentLerpRotationTime", &F::_currentLerpRotationTime)
        .field("TurnButton", &F::TurnButton)
        .field("Circle", &F::Circle)
        .field("CoinsDeltaText", &F::CoinsDeltaText)
        .field("CurrentCoinsText", &F::CurrentCoinsText)
        .field("TurnCost", &F::TurnCost)
        .field("CurrentCoinsAmount", &F::CurrentCoinsAmount)
        .field("PreviousCoinsAmount", &F::PreviousCoinsAmount)
        .field("Diamonds", &F::Diamonds)
        .field("Gems", &F::Gems)
        .field("CurrentAmountDiamonds", &F::CurrentAmountDiamonds)
        .field("PreviousAmountDiamonds", &F::PreviousAmountDiamonds)
        .field("CurrentAmountGems", &F::CurrentAmountGems)
        .field("PreviousAmountGems", &F::PreviousAmountGems)
        .field("SpinCount", &F::SpinCount)
        .method("TurnWheel", &F::TurnWheel)
        .method("RewardCoins", &F::RewardCoins)
        .method("UpdateCoinsAmount", &F::UpdateCoinsAmount)
        .method("UpdateDiamondsAmount", &F::UpdateDiamondsAmount)
        .method("UpdateGemsAmount", &F::UpdateGemsAmount)
        .method("HideCoinsDelta", &F::HideCoinsDelta);
}

void FortuneWheelManager::Start() {
    PreviousCoinsAmount = CurrentCoinsAmount;
    CurrentCoinsText->text = std::to_string(CurrentCoinsAmount);
    // HideCoinsDelta waits in scaled time, so a scale of 0 carried into this scene would keep the
    // change label on screen.
    engine::Time::SetTimeScale(1);
}

void FortuneWheelManager::TurnWheel() {
    if (_isStarted) return;
    TryManager& tries = TryManager::Require();
    if (tries.Tries < 1) {
        NotEnoughTries->SetActive(true);
        return;
    }
    tries.OnSpin();
    if (CurrentCoinsAmount < TurnCost) return;
    _currentLerpRotationTime = 0;
    // Emptied first, or each turn would append twelve more angles. Index 0 holds 30 and index 11
    // holds 360.
    _sectorsAngles.clear();
    for (int i = 1; i <= kSectorCount; ++i) _sectorsAngles.push_back(kSectorStep * static_cast<float>(i));
    const int sector = engine::Random::Range(0, kSectorCount);
    _isStarted = true;
    PreviousCoinsAmount = CurrentCoinsAmount;
    // The cost is negated as a 64-bit value, so the negation cannot overflow; Add then holds the
    // result within int. A balance of 1000 at cost 300 becomes 700.
    CurrentCoinsAmount = RewardsSupport::Add(CurrentCoinsAmount, -static_cast<long long>(TurnCost));
    // The result is settled here, before the wheel moves. Sector index 2 holds 90, so the final
    // angle is -1890: five full turns and a quarter, which later reduces to a stop angle of -90
    // and a prize of 700.
    _finalAngle = -(_sectorsAngles[sector] + kFullTurnsDegrees);
    CoinsDeltaText->text = "-" + std::to_string(TurnCost);
    CoinsDeltaText->gameObject().SetActive(true);
    StartCoroutine(HideCoinsDelta());
    StartCoroutine(UpdateCoinsAmount());
}

void FortuneWheelManager::DimTurnButton(bool usable) {
    engine::Button& button = *TurnButton;
    button.interactable = usable;
    if (engine::Image* image = button.GetComponent<engine::Image>()) image->color = {1, 1, 1, usable ? 1.0f : 0.5f};
}

void FortuneWheelManager::Update() {
    // Evaluated before the spin can end below, so the button becomes usable again in the Update
    // after the one that pays the prize, and by then the prize counts towards the cost.
    DimTurnButton(!_isStarted && CurrentCoinsAmount >= TurnCost);
    if (!_isStarted) return;
    engine::Transform& wheel = Circle->transform();
    _currentLerpRotationTime += engine::Time::deltaTime();
    if (_currentLerpRotationTime > kSpinSeconds || wheel.localEulerAngles().z == _finalAngle) EndSpin();
    // On the ending frame EndSpin has set the time to exactly kSpinSeconds and replaced
    // _startAngle, yet the share is 1, so the formula still lands on _finalAngle. With -30 and
    // -1830 it gives -30 - 1800 = -1830, the same pose as -30.
    const float e = Smootherstep(_currentLerpRotationTime / kSpinSeconds);
    wheel.SetLocalEulerAngles({0, 0, _startAngle + (_finalAngle - _startAngle) * e});
}

void FortuneWheelManager::EndSpin() {
    _currentLerpRotationTime = kSpinSeconds;
    _isStarted = false;
    // fmod keeps the dividend's sign: the stop angle lies in (-360, 0].
    _startAngle = std::fmod(_finalAngle, 360.0f);
    AwardByStopAngle();
    StartCoroutine(HideCoinsDelta());
}

int FortuneWheelManager::PrizeForStopAngle(int stopAngle) {
    // Stop angles are multiples of 30, which float holds exactly, so the cast to int loses
    // nothing. Index 11 gives -2160, whose remainder is 0 and pays 1000.
    switch (stopAngle) {
        case 0: return 1000;
        case -30: return 100;
        case -60: return 300;
        case -90: return 700;
        case -120: return 100;
        case -150: return 200;
        case -180: return 900;
        case -210: return 100;
        case -240: return 300;
        case -270: return 500;
        case -300: return 100;
        case -330: return 200;
        default: return 300;
    }
}

void FortuneWheelManager::AwardByStopAngle() {
    RewardCoins(PrizeForStopAngle(static_cast<int>(_startAngle)));
    // Tested before the increment, so counts 0, 2 and 4 request an interstitial. Spin_wheel_1
    // raises the same SpinCount, so its landings shift this parity too.
    if (SpinCount % 2 == 0) {
        engine::Log::Info("SpinCount   " + std::to_string(SpinCount));
        RewardsSupport::RequestInterstitial();
    }
    ++SpinCount;
}

void FortuneWheelManager::RewardCoins(int awardCoins) {
    // PreviousCoinsAmount stays as it was, since the count-up started below uses it as its
    // starting point.
    CurrentCoinsAmount = RewardsSupport::Add(CurrentCoinsAmount, awardCoins);
    CoinsDeltaText->text = "+" + std::to_string(awardCoins);
    CoinsDeltaText->gameObject().SetActive(true);
    StartCoroutine(UpdateCoinsAmount());
}

// Takes pointers to members, so one coroutine serves all three counters and rereads both amounts
// every frame. If the current amount changes during a count, the label heads for the new value
// from the next frame on. The previous amount catches up only at the end, when the label is set to
// the exact total.
engine::Routine FortuneWheelManager::CountUp(int FortuneWheelManager::*previous, int FortuneWheelManager::*current,
                                             engine::Ref<engine::Text> FortuneWheelManager::*label) {
    float elapsed = 0;
    while (true) {
        co_await engine::EndOfFrame{};
        if (elapsed < kCounterSeconds) {
            (this->*label)->text = std::to_string(Between(this->*previous, this->*current, elapsed / kCounterSeconds));
            elapsed += engine::Time::deltaTime();
            continue;
        }
        this->*previous = this->*current;
        (this->*label)->text = std::to_string(this->*current);
        co_return;
    }
}

engine::Routine FortuneWheelManager::UpdateCoinsAmount() {
    return CountUp(&FortuneWheelManager::PreviousCoinsAmount, &FortuneWheelManager::CurrentCoinsAmount,
                   &FortuneWheelManager::CurrentCoinsText);
}

engine::Routine FortuneWheelManager::UpdateDiamondsAmount() {
    return CountUp(&FortuneWheelManager::PreviousAmountDiamonds, &FortuneWheelManager::CurrentAmountDiamonds,
                   &FortuneWheelManager::Diamonds);
}

engine::Routine FortuneWheelManager::UpdateGemsAmount() {
    return CountUp(&FortuneWheelManager::PreviousAmountGems, &FortuneWheelManager::CurrentAmountGems,
                   &FortuneWheelManager::Gems);
}

engine::Routine FortuneWheelManager::HideCoinsDelta() {
    co_await engine::WaitForSeconds{kDeltaSeconds};
    CoinsDeltaText->gameObject().SetActive(false);
}

void FortuneWheelManager::ShowCoins(int amount) {
    // Setting both amounts also settles a count that is still running: with no difference left to
    // cover, it keeps writing this same amount.
    PreviousCoinsAmount = CurrentCoinsAmount = amount;
    CurrentCoinsText->text = std::to_string(amount);
}

void FortuneWheelManager::ShowDiamonds(int amount) {
    PreviousAmountDiamonds = CurrentAmountDiamonds = amount;
    Diamonds->text = std::to_string(amount);
}

void FortuneWheelManager::ShowGems(int amount) {
    PreviousAmountGems = CurrentAmountGems = amount;
    Gems->text = std::to_string(amount);
}

}  // namespace game
