/*
 * Checks the stored balances and the ads flag through the running manager and through the
 * preference store beneath it. Each test starts from Manager(), which loads a one-object scene and
 * runs a frame before handing out the instance. The setters add to a balance, so the expected
 * values build up from call to call.
 */
#include "game/services/PlayerPrefManager.h"

#include <limits>

#include "game/core/Keys.h"
#include "tests/game/services/ServicesFixture.h"

namespace game {
namespace {

constexpr const char* kScene = R"({"scene": "Prefs", "objects": [
  {"name": "Services", "components": [{"type": "PlayerPrefManager"}]}]})";

class PlayerPrefManagerTest : public fixtures::ServicesFixture {
protected:
    PlayerPrefManager& Manager() {
        LoadScene(kScene);
        RunFrames(1);
        return *PlayerPrefManager::Instance();
    }
};

TEST_F(PlayerPrefManagerTest, StartsWithItsLineAndAddsRewardsToTheStore) {
    PlayerPrefManager& prefs = Manager();
    EXPECT_EQ(lines, std::vector<std::string>{"info initialized PlayerPrefManager"});

    prefs.SetGameReward(10, 2, 1);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kCoins), 10);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kDiamonds), 2);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kGems), 1);
    prefs.SetGameReward(10, 2, 1);
    EXPECT_EQ(prefs.GetGameCoins(), 20);
    EXPECT_EQ(prefs.GetGameDiamonds(), 4);
    EXPECT_EQ(prefs.GetGameGems(), 2);
    // The amount is signed and the balance has no floor at zero: 20 - 25 leaves -5.
    prefs.SetGameCoins(-25);
    EXPECT_EQ(prefs.GetGameCoins(), -5);

    EXPECT_FALSE(prefs.IsAdsRemoved());
    prefs.RemoveAds();
    EXPECT_EQ(engine::Prefs::GetInt(keys::kRemoveAds), 1);
    EXPECT_TRUE(prefs.IsAdsRemoved());
}

TEST_F(PlayerPrefManagerTest, BalancesStopAtTheIntegerLimitsInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int balance;
        int amount;
        int expected;
    };
    // Sums that fit stay exact even between extremes: the largest int plus the smallest is -1.
    // Only a sum out of range is clamped, as kMax - 5 plus 10 gives kMax.
    const Case cases[] = {
        {kMax - 5, 10, kMax}, {kMax, kMax, kMax}, {kMin + 5, -10, kMin}, {0, kMin, kMin},
        {kMax, kMin, -1},     {100, -30, 70},     {kMin, kMax, -1},
    };
    PlayerPrefManager& prefs = Manager();
    struct Setter {
        std::string_view key;
        void (PlayerPrefManager::*add)(int);
    };
    const Setter setters[] = {{keys::kCoins, &PlayerPrefManager::SetGameCoins},
                              {keys::kDiamonds, &PlayerPrefManager::SetGameDiamonds},
                              {keys::kGems, &PlayerPrefManager::SetGameGems}};
    for (const Setter& setter : setters) {
        for (const Case& c : cases) {
            // Writing the balance straight to the store makes each row independent of the one
            // before; the setter has to start from the stored value.
            engine::Prefs::SetInt(setter.key, c.balance);
            (prefs.*setter.add)(c.amount);
            EXPECT_EQ(engine::Prefs::GetInt(setter.key), c.expected)
                << setter.key << ": " << c.balance << " + " << c.amount;
        }
    }
}

}  // namespace
}  // namespace game
