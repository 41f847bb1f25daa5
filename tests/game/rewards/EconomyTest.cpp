/*
 * Checks that coins, diamonds and gems agree between the stored preferences, the manager on
 * /Economy, the wheel's counters and the canvas labels. A case stores balances or leaves them
 * unset, loads the rewards scene through StartScene, then calls a prize, spin or exchange method
 * and compares the copies. The order matters, because balances and the game index must be in place
 * before the scene loads. Stored values change at once while labels count towards them, so label
 * checks after a spin or win first let time pass.
 */
#include "game/rewards/Coins_manager.h"

#include <set>
#include <string>

#include "engine/prefs/Prefs.h"
#include "game/rewards/ExchangeCoins.h"
#include "game/services/RewardedVideo.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace game {
namespace {

class EconomyTest : public fixtures::RewardsFixture {
protected:
    // Stores balances as a former visit would have left them.
    static void StoreBalances(int coins, int diamonds, int gems) {
        // Marks the first run as done; otherwise the next start would grant its 2000 coins and the
        // stored balance would not be the one under test.
        engine::Prefs::SetInt("first_time", 1);
        engine::Prefs::SetInt("Coins", coins);
        engine::Prefs::SetInt("Diamonds", diamonds);
        engine::Prefs::SetInt("Gems", gems);
    }

    void StartScene(int game = 0) {
        // The index is static and outlives a scene load, so each start sets it again before
        // loading. A value of -1 asks for a random game.
        Coins_manager::MiniGamesIndex = game;
        Load("rewards.json");
        RunFrames(1);
    }

    static Coins_manager& Economy() { return Component<Coins_manager>("/Economy"); }
    static FortuneWheelManager& Wheel() { return Component<FortuneWheelManager>("/Wheel"); }
    static std::string Label(const std::string& path) { return Component<engine::Text>(path).text; }
};

TEST_F(EconomyTest, TheFirstRunGrantsTwoThousandCoinsOnceAndTheNextStartLoadsThem) {
    StartScene();
    EXPECT_EQ(engine::Prefs::GetInt("first_time"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 2000);
    EXPECT_EQ(Label("/Canvas/Coins"), "2000");
    EXPECT_TRUE(Object("/Games/G0").activeSelf());

    // Written behind the running scene's back, so only the second start can bring these values to
    // the labels. Coins staying at 2000 instead of 4000 shows that the grant is not repeated.
    engine::Prefs::SetInt("Diamonds", 4);
    engine::Prefs::SetInt("Gems", 30);
    StartScene(5);
    EXPECT_EQ(Economy().coins, 2000);
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 2000);
    EXPECT_EQ(Label("/Canvas/Coins"), "2000");
    EXPECT_EQ(Label("/Canvas/Diamonds"), "4");
    EXPECT_EQ(Label("/Canvas/Gems"), "30");
    EXPECT_TRUE(Object("/Games/G5").activeSelf());
    EXPECT_FALSE(Object("/Games/G0").activeSelf());
}

TEST_F(EconomyTest, ExchangingThreeDiamondsAndTwoGemsAdds190Coins) {
    StoreBalances(1000, 3, 2);
    StartScene();
    Object("/Canvas/Exchange").SetActive(true);
    EXPECT_TRUE(RewardedVideo::IsExchangeCoins);
    EXPECT_TRUE(Logged("info IsExchangeCoins Enabled  True"));
    EXPECT_EQ(Label("/Canvas/Exchange/Diamonds"), "3");
    EXPECT_EQ(Label("/Canvas/Exchange/Crystals"), "2");
    // Switched on by hand first, so that finding it off afterwards proves the exchange itself
    // disabled it.
    Component<engine::Button>("/Canvas/Exchange/Button").interactable = true;

    Call(Component<ExchangeCoins>("/Canvas/Exchange"), "onExchange");
    ExchangeCoins& exchange = Component<ExchangeCoins>("/Canvas/Exchange");
    EXPECT_EQ(exchange.total_coins, 190);
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 1190);
    EXPECT_EQ(engine::Prefs::GetInt("Diamonds"), 0);
    EXPECT_EQ(engine::Prefs::GetInt("Gems"), 0);
    EXPECT_EQ(Label("/Canvas/Exchange/Result"), "1190 Coins You Get After Exchanging");
    EXPECT_EQ(Label("/Canvas/Coins"), "1190");
    EXPECT_EQ(Label("/Canvas/Diamonds"), "0");
    EXPECT_EQ(Label("/Canvas/Gems"), "0");
    // The manager holds its own copy of the balance, which has to drop to zero along with the
    // stored value and the label.
    EXPECT_EQ(Economy().diamonds, 0);
    EXPECT_FALSE(Component<engine::Button>("/Canvas/Exchange/Button").interactable);
    EXPECT_TRUE(Logged("info Reload RewardedVideo Exchange"));
    EXPECT_TRUE(Logged("info Analytics: level_startedCoins_Exchange"));

    Object("/Canvas/Exchange").SetActive(false);
    EXPECT_FALSE(RewardedVideo::IsExchangeCoins);
    EXPECT_TRUE(Logged("info IsExchangeCoins   False"));
}

TEST_F(EconomyTest, ATurnCosts300CoinsOr50OnTheDoubleWheel) {
    for (int game = 0; game < 8; ++game) {
        SCOPED_TRACE(game);
        // Stored afresh for each game, since the previous pass left only 700 or 950 coins behind.
        StoreBalances(1000, 0, 0);
        StartScene(game);
        Economy().TaptoSpin();
        // Index 4 is the double wheel: 1000 - 50 = 950. Every other game leaves 1000 - 300 = 700.
        const int expected = game == 4 ? 950 : 700;
        EXPECT_EQ(Economy().coins, expected);
        EXPECT_EQ(engine::Prefs::GetInt("Coins"), expected);
        EXPECT_EQ(Wheel().PreviousCoinsAmount, 1000);
        EXPECT_EQ(Wheel().CurrentCoinsAmount, expected);
        RunSeconds(0.6);
        EXPECT_EQ(Label("/Canvas/Coins"), std::to_string(expected));
    }
}

TEST_F(EconomyTest, TenDiamondsWonOnFiveAnimateTheCounterFromFiveToFifteen) {
    StoreBalances(500, 5, 0);
    StartScene();
    Economy().OnWin10Diamonds();
    EXPECT_TRUE(Logged("info here 10 diamonds"));
    // The full 5 + 10 = 15 is stored before the animation starts, so leaving during the count
    // loses nothing.
    EXPECT_EQ(engine::Prefs::GetInt("Diamonds"), 15);
    RunFrames(1);
    EXPECT_EQ(Label("/Canvas/Diamonds"), "5");
    RunSeconds(0.25);
    const int midway = std::stoi(Label("/Canvas/Diamonds"));
    EXPECT_GT(midway, 5);
    EXPECT_LT(midway, 15);
    RunSeconds(0.3);
    EXPECT_EQ(Label("/Canvas/Diamonds"), "15");
    // The counter's starting value has caught up with the label, so a later count would begin at
    // 15 and not at 5.
    EXPECT_EQ(Wheel().PreviousAmountDiamonds, 15);
}

TEST_F(EconomyTest, PrizesAddToTheirBalanceAndAreStoredAtOnce) {
    StoreBalances(500, 2, 3);
    StartScene();
    Economy().OnWinCoins();
    const int coins = engine::Prefs::GetInt("Coins");
    // From 500 coins, these bounds admit a prize of 100 to 1499. The fixed prizes below are one
    // diamond (2 to 3) and ten gems (3 to 13).
    EXPECT_GE(coins, 600);
    EXPECT_LE(coins, 1999);
    Economy().OnWinDiamonds();
    Economy().OnWinGems();
    EXPECT_EQ(engine::Prefs::GetInt("Diamonds"), 3);
    EXPECT_EQ(engine::Prefs::GetInt("Gems"), 13);
    EXPECT_TRUE(Logged("info here diamonds"));
    EXPECT_TRUE(Logged("info here gems"));
    // The bonus panel pays a coin prize each time it is shown.
    const int beforeBonus = engine::Prefs::GetInt("Coins");
    Object("/Bonus").SetActive(true);
    EXPECT_GT(engine::Prefs::GetInt("Coins"), beforeBonus);
    // A balance at the top of its range stays there rather than wrapping round.
    Economy().coins = 2147483600;
    // Only 47 below the largest int, so even a prize of 100 would pass the limit and must be cut
    // off there.
    Economy().OnWinCoins();
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 2147483647);
}

TEST_F(EconomyTest, TheRandomGameIsOneOfTheEightEntries) {
    std::set<int> picked;
    for (int seed = 1; seed <= 80; ++seed) {
        // Seeded before the load, because the game is picked while the scene starts. Fixed seeds
        // make the 80 picks repeatable.
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        StartScene(-1);
        ASSERT_GE(Economy().no, 0);
        ASSERT_LT(Economy().no, 8);
        EXPECT_TRUE(Object("/Games/G" + std::to_string(Economy().no)).activeSelf());
        picked.insert(Economy().no);
    }
    // With each pick held to 0 to 7 above, eight distinct values mean that every entry was
    // reached.
    EXPECT_EQ(picked.size(), 8u);
    EXPECT_TRUE(Lines("error ").empty());
}

}  // namespace
}  // namespace game
