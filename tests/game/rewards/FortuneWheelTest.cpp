/*
 * Follows a wheel spin from the press through the price, the try, the rotation and the prize.
 * TurnWheel charges the coins and picks a final angle at once, the try goes a second later, and
 * the prize is paid when the rotation ends, so the checks step through time in that order. Some
 * cases set the wheel's public state directly to reach a given stop without a full spin. Angles
 * run negative, and the last stop is kept as the start of the next spin.
 */
#include "game/rewards/FortuneWheelManager.h"

#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "game/rewards/TryManager.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace game {
namespace {

// Brings an angle into one positive turn so that rotations can be compared whatever their sign or
// number of turns: -1830 leaves a remainder of -30, which becomes 330.
float Wrapped(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    return w < 0 ? w + 360.0f : w;
}

class FortuneWheelTest : public fixtures::RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        // Set before the load, as the static index may still hold another test's game.
        Coins_manager::MiniGamesIndex = 0;
        Load("rewards.json");
        RunFrames(1);
    }

    static FortuneWheelManager& Wheel() { return Component<FortuneWheelManager>("/Wheel"); }
    static TryManager& Tries() { return Component<TryManager>("/Economy"); }
    static std::string CoinsLabel() { return Component<engine::Text>("/Canvas/Coins").text; }
    static float WheelZ() { return Object("/Wheel/Circle").transform().localEulerAngles().z; }

    // Runs a spin to its end with enough coins and tries for it.
    void SpinToEnd() {
        // Coins and tries are refilled on every call, so repeated spins are never stopped by a
        // lack of either.
        Wheel().ShowCoins(1000);
        Tries().Tries = 5;
        Wheel().TurnWheel();
        RunSeconds(FortuneWheelManager::kSpinSeconds + 0.1);
    }
};

TEST_F(FortuneWheelTest, ASpinWithThreeHundredCoinsAndOneTryRunsItsTimeline) {
    // Exactly the price of a turn, the smallest balance that can pay for it, with a single try to
    // match.
    Wheel().ShowCoins(300);
    ASSERT_EQ(Tries().Tries, 1);
    Wheel().TurnWheel();
    EXPECT_TRUE(Wheel()._isStarted);
    EXPECT_EQ(Wheel().CurrentCoinsAmount, 0);
    EXPECT_EQ(Component<engine::Text>("/Canvas/CoinsDelta").text, "-300");
    const float finalAngle = Wheel()._finalAngle;
    // The final angle is five whole turns plus the sector, negated: -1830 gives 1830 - 1800 = 30.
    // The checks below allow the twelve stops from 30 to 360 in steps of 30.
    const float sectorAngle = -finalAngle - 1800.0f;
    EXPECT_EQ(std::fmod(sectorAngle, 30.0f), 0.0f);
    EXPECT_GE(sectorAngle, 30.0f);
    EXPECT_LE(sectorAngle, 360.0f);

    // The counter runs from 300 to 0 within half a second, passing the values between.
    RunSeconds(0.25);
    const int midway = std::stoi(CoinsLabel());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 300);
    RunSeconds(0.3);
    EXPECT_EQ(CoinsLabel(), "0");
    EXPECT_FALSE(Component<engine::Button>("/Canvas/TurnButton").interactable);
    EXPECT_FLOAT_EQ(Object("/Canvas/TurnButton").GetComponent<engine::Image>()->color.a, 0.5f);

    // The try goes a second after the press; the "-300" shows for that second too.
    RunSeconds(0.4);
    // 0.95 seconds have passed since the press, so the try is still there; the next 0.1 seconds
    // cross the one-second mark.
    EXPECT_EQ(Tries().Tries, 1);
    EXPECT_TRUE(Object("/Canvas/CoinsDelta").activeSelf());
    RunSeconds(0.1);
    EXPECT_EQ(Tries().Tries, 0);
    EXPECT_FALSE(Object("/Canvas/CoinsDelta").activeSelf());

    // Halfway through the four seconds (120 frames) the smootherstep curve is at one half.
    RunSeconds(0.95);
    // Confirms the spin clock first, so that a wrong angle below points to the curve and not to
    // the timing. For a final angle of -1830, half is -915, which wraps to 165.
    ASSERT_NEAR(Wheel()._currentLerpRotationTime, 2.0f, 1e-3f);
    EXPECT_NEAR(Wrapped(WheelZ()), Wrapped(finalAngle * 0.5f), 1.0f);
    RunSeconds(2.05);
    EXPECT_FALSE(Wheel()._isStarted);
    EXPECT_NEAR(Wrapped(WheelZ()), Wrapped(finalAngle), 0.01f);
    // The prize is looked up by the signed remainder of the final angle, so -1830 is passed as -30
    // and a full sector of 360 as 0.
    const int prize = FortuneWheelManager::PrizeForStopAngle(static_cast<int>(std::fmod(finalAngle, 360.0f)));
    // The price had emptied the balance, so what it holds now is the prize alone.
    EXPECT_EQ(Wheel().CurrentCoinsAmount, prize);
    EXPECT_EQ(Component<engine::Text>("/Canvas/CoinsDelta").text, "+" + std::to_string(prize));
    // The prize is counted up from 0.
    RunFrames(3);
    const int counting = std::stoi(CoinsLabel());
    EXPECT_GE(counting, 0);
    EXPECT_LT(counting, prize);
    RunSeconds(0.6);
    EXPECT_EQ(CoinsLabel(), std::to_string(prize));
    RunSeconds(0.5);
    EXPECT_FALSE(Object("/Canvas/CoinsDelta").activeSelf());
}

TEST_F(FortuneWheelTest, EachStopAngleOfTheTablePaysItsPrize) {
    struct Case {
        float sectorAngle;
        int prize;
    };
    const Case cases[] = {{360, 1000}, {30, 100}, {60, 300}, {90, 700}, {120, 100}, {150, 200},
                          {180, 900},  {210, 100}, {240, 300}, {270, 500}, {300, 100}, {330, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sectorAngle);
        FortuneWheelManager& wheel = Wheel();
        wheel.ShowCoins(0);
        wheel._startAngle = 0;
        wheel._finalAngle = -(c.sectorAngle + 1800.0f);
        // One frame of 1/60 second takes the clock from 3.99 past 4, ending the spin at once with
        // the chosen angle.
        wheel._currentLerpRotationTime = 3.99f;
        wheel._isStarted = true;
        RunFrames(1);
        EXPECT_FALSE(wheel._isStarted);
        EXPECT_EQ(wheel.CurrentCoinsAmount, c.prize);
        // The stop is kept as a remainder above -360 and up to 0, so turns do not pile up from
        // spin to spin: -2130 becomes -330 and -2160 becomes 0.
        EXPECT_LE(wheel._startAngle, 0.0f);
        EXPECT_GT(wheel._startAngle, -360.0f);
    }
    // An angle between two stops still has a prize: -45 lies between -30, which pays 100, and -60,
    // which pays 300.
    EXPECT_EQ(FortuneWheelManager::PrizeForStopAngle(-45), 300);
}

TEST_F(FortuneWheelTest, TwoPressesWithinASecondTakeOneTry) {
    Tries().Tries = 3;
    Wheel().ShowCoins(1000);
    Wheel().TurnWheel();
    RunSeconds(0.5);
    Wheel().TurnWheel();
    // Called directly as well, so the try manager has to ignore the repeat by itself, without help
    // from the wheel.
    Tries().OnSpin();
    RunSeconds(1.0);
    EXPECT_EQ(Tries().Tries, 2);
    EXPECT_EQ(Wheel().CurrentCoinsAmount, 700);
    // Once the second has passed, the next try can be taken.
    Tries().OnSpin();
    RunSeconds(1.05);
    EXPECT_EQ(Tries().Tries, 1);
}

TEST_F(FortuneWheelTest, NoTryLeftShowsThePanelAndCostsNothing) {
    Tries().Tries = 0;
    // More than enough for a turn, so only the missing try can hold the wheel back.
    Wheel().ShowCoins(1000);
    Wheel().TurnWheel();
    EXPECT_TRUE(Object("/Canvas/NoTries").activeSelf());
    EXPECT_FALSE(Wheel()._isStarted);
    EXPECT_EQ(Wheel().CurrentCoinsAmount, 1000);
}

TEST_F(FortuneWheelTest, SpinsOneThreeAndFiveAreFollowedByAnInterstitial) {
    for (int spin = 1; spin <= 5; ++spin) {
        SpinToEnd();
        // The loading panel covers the screen exactly after the odd spins.
        EXPECT_EQ(Object("/AdsCanvas/Loading").activeSelf(), spin % 2 == 1) << "spin " << spin;
        RunSeconds(3.1, 0.1);  // only waits for the interstitial to close
    }
    // The logged number is the count before the finished spin is added, so spins 1, 3 and 5 log 0,
    // 2 and 4.
    EXPECT_EQ(Lines("info SpinCount   "),
              (std::vector<std::string>{"info SpinCount   0", "info SpinCount   2", "info SpinCount   4"}));
    EXPECT_EQ(Lines("info ads: show interstitial").size(), 3u);
    EXPECT_EQ(Wheel().SpinCount, 5);
}

TEST_F(FortuneWheelTest, ASecondSpinStartsFromTheLastStopAngle) {
    SpinToEnd();
    const float stop = Wheel()._startAngle;
    EXPECT_FLOAT_EQ(stop, std::fmod(Wheel()._finalAngle, 360.0f));
    RunSeconds(3.1);
    Wheel().TurnWheel();
    // The curve starts almost flat, so a single frame moves the wheel far less than the half
    // degree allowed, while a start from another stop would be at least 30 degrees off.
    RunFrames(1);
    // One frame in, the wheel has barely left the last stop angle.
    EXPECT_NEAR(Wrapped(WheelZ()), Wrapped(stop), 0.5f);
    RunSeconds(FortuneWheelManager::kSpinSeconds + 0.1);
    EXPECT_NEAR(Wrapped(WheelZ()), Wrapped(Wheel()._finalAngle), 0.01f);
    EXPECT_FLOAT_EQ(Wheel()._startAngle, std::fmod(Wheel()._finalAngle, 360.0f));
}

}  // namespace
}  // namespace game
