// Prize landings, the mini-game hooks and the reward panels, on a fixture with one rig of
// each kind: a single wheel, a star wheel with a turn controller, a double wheel and a
// treasure hunt, all with the six prize tags.
#include <ostream>
#include <string>
#include <vector>

#include "addons/minigames/PrizeWheel.h"
#include "addons/minigames/TreasureHunt.h"
#include "addons/minigames/TurnController.h"
#include "engine/prefs/Prefs.h"
#include "game/rewards/PrioritiesWheel.h"
#include "game/rewards/Spin_wheel_1.h"
#include "game/rewards/TryManager.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace game {
namespace {

// Checks what wheel landings and treasure slots pay, when a spin or turn is allowed and what it
// costs, and when the reward panels' buttons lock and unlock. StartScene writes the starting
// preferences and loads the fixture scene, after which a test reaches its components by object
// path. Payout tests use Land to put the discs on chosen sectors, so their result does not hang on
// a random spin, while the turn tests call Spin and let the timers run. Balances are read back
// from the preferences, and messages and ads from the captured log lines. The enum values are the
// sector numbers given to RestOnSector.
enum Sector { kCoins = 0, kDiamonds = 1, kTen = 2, kJewels = 3, kGift = 4, kEmpty = 5 };

// The frame time of stretches where a test only waits for timers to run out.
constexpr double kWaitStep = 0.1;

class LandingTest : public fixtures::RewardsFixture {
protected:
    // The preferences and the mini-game index are set before Load because Awake and OnEnable run
    // inside it and would miss values written later. Only first_time and Coins are written, so the
    // other balances stay as they were when a test calls this again in a loop.
    void StartScene(int game, int coins = 1000) {
        engine::Prefs::SetInt("first_time", 1);
        engine::Prefs::SetInt("Coins", coins);
        Coins_manager::MiniGamesIndex = game;
        Load("rewards.json");
        RunFrames(2);
    }

    static Coins_manager& Economy() { return Component<Coins_manager>("/Economy"); }
    static minigames::PrizeWheel& Wheel(const std::string& rig) { return Component<minigames::PrizeWheel>(rig); }

    // Rests the discs of a rig on sectors, switches the sectors off and on again as a turn
    // does, and lets the pointers report.
    void Land(const std::string& rig, std::vector<int> sectors) {
        minigames::PrizeWheel& wheel = Wheel(rig);
        // The position in the list is the disc number, so {left, right} on the double rig puts
        // disc 0 on left and disc 1 on right.
        for (std::size_t disc = 0; disc < sectors.size(); ++disc) wheel.RestOnSector(static_cast<int>(disc), sectors[disc]);
        wheel.DisableSectors();
        // These frames keep the two switches apart; without them the sectors would go off and on
        // again within one frame.
        RunFrames(3);
        wheel.EnableSectors();
        RunFrames(3);
    }

    struct Balances {
        int coins, diamonds, gems;
    };
    // Reads the saved preferences and not the fields of a component, so a prize counts only once
    // it has been stored. Tests compare two readings because StartScene sets no starting value for
    // diamonds or gems.
    static Balances Stored() {
        return {engine::Prefs::GetInt("Coins"), engine::Prefs::GetInt("Diamonds"), engine::Prefs::GetInt("Gems")};
    }
};

// One landing on the single wheel: the pointer's flags, the sector, and the expected outcome.
// Coins are only expected to rise or not, while diamonds and gems are exact differences. The line
// is given without the "info " prefix, which the test adds.
struct RuleCase {
    const char* name;
    bool coinsOnly, diamonds, star;
    int sector;
    const char* line;
    bool coinsWon;
    int diamondsWon, gemsWon;
};
// Names a case in test listings instead of dumping its bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class LandingRulesTest : public LandingTest, public ::testing::WithParamInterface<RuleCase> {};

// Sets the flags on the loaded pointer, lands once and compares the balances around the landing.
// DiamondsOnTen, for example, lands on sector 2 with only the diamonds flag set and expects "You
// Won", 10 more diamonds and no change in coins or gems.
TEST_P(LandingRulesTest, PaysTheSectorByTheRulesOfItsFlags) {
    const RuleCase& c = GetParam();
    StartScene(0);
    Spin_wheel_1& pointer = Component<Spin_wheel_1>("/SingleRig/Pointer");
    pointer.random_spinwheel = c.coinsOnly;
    pointer.diamonds_Spin_wheel = c.diamonds;
    pointer.WheelStar = c.star;
    const Balances before = Stored();
    Land("/SingleRig", {c.sector});
    const Balances after = Stored();
    // Comparing the whole list shows that the landing was reported exactly once. The line carries
    // the count before this landing, 0, while SpinCount below already reads 1.
    EXPECT_EQ(Lines("info Spin Count  "), std::vector<std::string>{"info Spin Count  0"});
    EXPECT_TRUE(Logged(std::string("info ") + c.line));
    EXPECT_EQ(after.coins > before.coins, c.coinsWon);
    EXPECT_EQ(after.diamonds - before.diamonds, c.diamondsWon);
    EXPECT_EQ(after.gems - before.gems, c.gemsWon);
    EXPECT_EQ(Component<FortuneWheelManager>("/Wheel").SpinCount, 1);
}

// The case name becomes part of the test name, so it must be unique and free of spaces. The same
// sector can pay differently by flag: the gift pays nothing under the diamonds flag but coins, 10
// diamonds and 10 gems under the star flag. The last case sets two flags and expects the
// coins-only line with its capital C, so that rule goes first.
INSTANTIATE_TEST_SUITE_P(
    Tags, LandingRulesTest,
    ::testing::Values(RuleCase{"CoinsOnlyOnCoins", true, false, false, kCoins, "You Won Coins", true, 0, 0},
                      RuleCase{"CoinsOnlyOnJewels", true, false, false, kJewels, "Better Luck Next Time", false, 0, 0},
                      RuleCase{"DiamondsOnTen", false, true, false, kTen, "You Won", false, 10, 0},
                      RuleCase{"DiamondsOnDiamonds", false, true, false, kDiamonds, "You Won", false, 1, 0},
                      RuleCase{"DiamondsOnJewels", false, true, false, kJewels, "You Won", false, 0, 10},
                      RuleCase{"DiamondsOnCoins", false, true, false, kCoins, "You Won coins", true, 0, 0},
                      RuleCase{"DiamondsOnGift", false, true, false, kGift, "Better Luck Next Time", false, 0, 0},
                      RuleCase{"StarOnEmpty", false, false, true, kEmpty, "Better Luck Next Time", false, 0, 0},
                      RuleCase{"StarOnCoins", false, false, true, kCoins, "You Won coins", true, 0, 0},
                      RuleCase{"StarOnGift", false, false, true, kGift, "You Won coins", true, 10, 10},
                      RuleCase{"CoinsOnlyAndDiamondsOnCoins", true, true, false, kCoins, "You Won Coins", true, 0, 0}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(LandingTest, TheDoubleWheelPaysOnlyWhenBothPointersMatch) {
    struct Case {
        int left, right;
        bool coinsWon;
        int gemsWon;
    };
    StartScene(4);
    // Counts the rounds from 0 and matches the number in the "error Count" line. All three rounds
    // share one scene, so the count runs on from round to round.
    int spin = 0;
    for (const Case& c : {Case{kCoins, kCoins, true, 0}, Case{kCoins, kJewels, false, 0}, Case{kJewels, kJewels, false, 10}}) {
        SCOPED_TRACE(std::to_string(c.left) + "/" + std::to_string(c.right));
        // Without this, lines of an earlier round would satisfy the checks of a later one, and the
        // "error Count 4" of the second round would still be found in the third.
        lines.clear();
        const Balances before = Stored();
        Land("/DoubleRig", {c.left, c.right});
        EXPECT_TRUE(Logged("info True"));
        EXPECT_TRUE(Logged("info else  False"));
        EXPECT_EQ(Stored().coins, before.coins);  // paid one second after the landing
        // Just over the one second that the payout waits.
        RunSeconds(1.05);
        // This line is expected in each round, even when the pair pays, so only the balances tell
        // a win from a loss here.
        EXPECT_TRUE(Logged("info Better Luck Next Time"));
        EXPECT_EQ(Stored().coins > before.coins, c.coinsWon);
        EXPECT_EQ(Stored().gems - before.gems, c.gemsWon);
        EXPECT_EQ(Stored().diamonds, before.diamonds);
        // Both strings must be empty again after a round, matched or not, so that nothing of one
        // pair is left when the next one lands.
        EXPECT_TRUE(Economy().string1.empty());
        EXPECT_TRUE(Economy().string2.empty());
        EXPECT_TRUE(Logged("error Count " + std::to_string(spin)));
        // The second double-wheel prize (count 1) on mini-game 4 brings an interstitial.
        EXPECT_EQ(Logged("error Count 4"), spin == 1);
        ++spin;
        // Lets the interstitial of the second round close before the next landing.
        RunSeconds(3.1);
    }
    // The mismatched pair counts as a spin too.
    EXPECT_EQ(Component<FortuneWheelManager>("/Wheel").SpinCount, 3);
}

struct InterstitialCase {
    const char* name;
    int game;
    std::vector<int> landings;  // 1-based landings followed by an interstitial
    // Whether each interstitial comes with an "error Count" line bearing the game number.
    // Mini-game 5 shows interstitials without it.
    bool logged;
};
void PrintTo(const InterstitialCase& c, std::ostream* out) { *out << c.name; }

class LandingInterstitialTest : public LandingTest, public ::testing::WithParamInterface<InterstitialCase> {};

// Between landings the test only waits for the interstitial to close: it steps a tenth of a
// second at a time there.
TEST_P(LandingInterstitialTest, InterstitialsFollowTheLandingsTheMiniGameIndexNames) {
    const InterstitialCase& c = GetParam();
    StartScene(c.game);
    std::vector<int> covered;
    for (int landing = 1; landing <= 6; ++landing) {
        Land("/SingleRig", {kEmpty});
        // Looked at straight after the landing, because the wait below is long enough for the
        // interstitial to close again.
        if (Object("/AdsCanvas/Loading").activeSelf()) covered.push_back(landing);
        RunSeconds(3.1, kWaitStep);
    }
    EXPECT_EQ(covered, c.landings);
    // The log must show as many interstitials as the overlay did, so one opened during the wait
    // would be noticed.
    EXPECT_EQ(Lines("info ads: show interstitial").size(), c.landings.size());
    const std::string line = "error Count " + std::to_string(c.game);
    EXPECT_EQ(Lines(line).size(), c.logged ? c.landings.size() : 0u);
}

// Over six landings, mini-game 2 shows an interstitial on every third one, 5 and 7 on the odd
// ones, and 0 on none.
INSTANTIATE_TEST_SUITE_P(MiniGames, LandingInterstitialTest,
                         ::testing::Values(InterstitialCase{"Game2", 2, {3, 6}, true},
                                           InterstitialCase{"Game5", 5, {1, 3, 5}, false},
                                           InterstitialCase{"Game7", 7, {1, 3, 5}, true},
                                           InterstitialCase{"Game0", 0, {}, false}),
                         [](const ::testing::TestParamInfo<InterstitialCase>& info) { return std::string(info.param.name); });

TEST_F(LandingTest, ATurnTheCoinsDoNotCoverIsRefused) {
    struct Case {
        const char* rig;
        int game;
        int coins;
        bool allowed;
    };
    // Each wheel is tried one coin below its limit and exactly on it, so the limit itself must be
    // enough.
    const Case cases[] = {{"/SingleRig", 0, 299, false}, {"/SingleRig", 0, 300, true}, {"/StarRig", 2, 299, false},
                          {"/StarRig", 2, 300, true},    {"/DoubleRig", 4, 99, false}, {"/DoubleRig", 4, 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rig) + " " + std::to_string(c.coins));
        // Loading the scene anew keeps a spin or an open panel of one case from reaching the next.
        StartScene(c.game, c.coins);
        Call(Wheel(c.rig), "Spin");
        EXPECT_EQ(Wheel(c.rig).IsSpinning(), c.allowed);
        EXPECT_EQ(Object("/Canvas/NoCoins").activeSelf(), !c.allowed);
        // The double wheel asks for more than it takes: it needs 100 coins but costs 50, so 100
        // leaves 50. The other two need and cost 300, so 300 leaves 0. A refused spin costs
        // nothing.
        const int cost = c.game == 4 ? 50 : 300;
        EXPECT_EQ(engine::Prefs::GetInt("Coins"), c.allowed ? c.coins - cost : c.coins);
    }
}

TEST_F(LandingTest, ASpinNeedsATryAndTakesItASecondLater) {
    StartScene(0);
    TryManager& tries = Component<TryManager>("/Economy");
    ASSERT_EQ(tries.Tries, 1);
    Call(Wheel("/SingleRig"), "Spin");
    EXPECT_TRUE(Wheel("/SingleRig").IsSpinning());
    EXPECT_TRUE(Logged("info ads: load rewarded 1"));
    RunSeconds(1.05);
    EXPECT_EQ(tries.Tries, 0);
    // The landing comes once the sectors are back on, 2.4 s after the spin began.
    EXPECT_TRUE(Lines("info Spin Count  ").empty());
    // Brings the time since the spin to 2.55 s, past the 2.4 s at which the landing comes.
    RunSeconds(1.5);
    EXPECT_EQ(Lines("info Spin Count  ").size(), 1u);
    // The first spin left at least 700 coins, so this one is refused for want of a try and not of
    // coins, which is why NoTries is the panel to open.
    Call(Wheel("/SingleRig"), "Spin");
    EXPECT_FALSE(Wheel("/SingleRig").IsSpinning());
    EXPECT_TRUE(Object("/Canvas/NoTries").activeSelf());
    // The landing may have paid a prize, so no fixed sum is expected; the stored balance has to
    // agree with the one the component holds.
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), Economy().coins);
}

TEST_F(LandingTest, AStarWheelTurnUsesFreeTurnsAndItsSectorsReturnAfterThreeSeconds) {
    StartScene(2);
    minigames::TurnController& controller = Component<minigames::TurnController>("/StarRig");
    Call(Wheel("/StarRig"), "Spin");
    EXPECT_TRUE(Logged("info check"));
    EXPECT_EQ(controller.freeTurns, 1);
    // The turn is paid at once: 1000 less 300, before any prize.
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 700);
    RunSeconds(2.9);
    EXPECT_TRUE(Lines("info Spin Count  ").empty());
    // The two waits straddle the three seconds, with no landing at 2.9 s and exactly one at 3.1 s.
    RunSeconds(0.2);
    EXPECT_EQ(Lines("info Spin Count  ").size(), 1u);
    Call(Wheel("/StarRig"), "Spin");
    RunSeconds(3.2);
    EXPECT_EQ(controller.freeTurns, 0);
    // Two turns take 600 of the 1000 coins, which leaves at least 400, enough for a third. The
    // refusal therefore comes from the used-up free turns. The balance is noted here because the
    // prizes of the two landings are not fixed.
    const int coins = engine::Prefs::GetInt("Coins");
    Call(Wheel("/StarRig"), "Spin");
    EXPECT_FALSE(Wheel("/StarRig").IsSpinning());
    EXPECT_TRUE(Object("/Canvas/NoTries").activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), coins);
}

// Which slots hold a reward is not assumed. The test counts what it finds in the first two and
// expects matching log lines, so it holds for any mix of full and empty.
TEST_F(LandingTest, AnOpenedTreasureSlotPaysWhenItHoldsAReward) {
    for (int game : {3, 0}) {
        SCOPED_TRACE(game);
        lines.clear();
        StartScene(game);
        minigames::TreasureHunt& hunt = Component<minigames::TreasureHunt>("/HuntRig");
        int full = 0, empty = 0;
        for (int i = 0; i < 2; ++i) {
            minigames::TreasureSlot& slot = *hunt.slots[i];
            const int coinsBefore = engine::Prefs::GetInt("Coins");
            Call(slot, "Open");
            ASSERT_TRUE(slot.opened);
            (slot.hasReward ? full : empty) += 1;
            // Opening a slot costs 300, so the comparison starts from the balance less that fee.
            // From 1000 coins an empty slot leaves 700, which is not above 700, while a reward
            // leaves more.
            EXPECT_EQ(engine::Prefs::GetInt("Coins") > coinsBefore - 300, slot.hasReward);
        }
        EXPECT_EQ(Lines("info Full Reward").size(), static_cast<std::size_t>(full));
        EXPECT_EQ(Lines("info Empty Reward").size(), static_cast<std::size_t>(empty));
        // Only mini-game 3 logs this line, once for each full slot; the second pass, with
        // mini-game 0, must not log it at all.
        EXPECT_EQ(Lines("error Count 3").size(), game == 3 ? static_cast<std::size_t>(full) : 0u);
    }
}

TEST_F(LandingTest, AFreeTurnResetRelocksItsButtonUntilTheNextVideoCompletes) {
    StartScene(2);
    engine::Button& freeTurn = Component<engine::Button>("/Canvas/FreeTurn/Button");
    minigames::TurnController& controller = Component<minigames::TurnController>("/StarRig");
    // Set to 0 so that the 2 expected after ResetGame can only come from the reset.
    controller.freeTurns = 0;
    Object("/Canvas/FreeTurn").SetActive(true);
    EXPECT_TRUE(Logged("info IsGetFreeTurn Enabled  True"));
    Call(Component<VarloAds>("/Services"), "onRewardedVideoAdCompleted");
    EXPECT_TRUE(freeTurn.interactable);

    // Drops the earlier lines, since the check on "load rewarded" below compares the full list and
    // expects a single request from the reset.
    lines.clear();
    Call(controller, "ResetGame");
    EXPECT_EQ(controller.freeTurns, 2);
    EXPECT_FALSE(freeTurn.interactable);
    EXPECT_EQ(Lines("info ads: load rewarded"), std::vector<std::string>{"info ads: load rewarded 0"});
    EXPECT_TRUE(Logged("info Reload RewardedVideo Reset Game "));
    EXPECT_TRUE(Logged("info Analytics: level_startedSpin_GetFreeTurn"));
    // The controllers of the games not on screen ignore the control.
    Call(Component<minigames::TurnController>("/HuntRig"), "ResetGame");

    // A reset must not lock the button for good: the next completed video unlocks it again.
    Call(Component<VarloAds>("/Services"), "onRewardedVideoAdCompleted");
    EXPECT_TRUE(freeTurn.interactable);
    Object("/Canvas/FreeTurn").SetActive(false);
    EXPECT_TRUE(Logged("info IsGetFreeTurn   False"));
}

TEST_F(LandingTest, ACompletedVideoUnlocksTheButtonOfEachOpenPanel) {
    struct Case {
        bool exchangeOpen, freeTurnOpen;
    };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.exchangeOpen) + std::to_string(c.freeTurnOpen));
        StartScene(0);
        Object("/Canvas/Exchange").SetActive(c.exchangeOpen);
        Object("/Canvas/FreeTurn").SetActive(c.freeTurnOpen);
        // Cleared after the panels are switched, because opening one can log lines of its own and
        // the last check compares the whole log.
        lines.clear();
        Call(Component<VarloAds>("/Services"), "onRewardedVideoAdCompleted");
        EXPECT_EQ(Component<engine::Button>("/Canvas/Exchange/Button").interactable, c.exchangeOpen);
        EXPECT_EQ(Component<engine::Button>("/Canvas/FreeTurn/Button").interactable, c.freeTurnOpen);
        // The exchange line comes before the free-turn line when both panels are open. With both
        // closed the callback must log nothing and leave both buttons locked.
        std::vector<std::string> expected;
        if (c.exchangeOpen) expected.push_back("info Native Callabcks onRewardedVideoAdCompleted ExchnageCoinsButton Active");
        if (c.freeTurnOpen) expected.push_back("info Native Callabcks onRewardedVideoAdCompleted FreeTurnButton Active");
        EXPECT_EQ(lines, expected);
    }
}

// The tests above call onRewardedVideoAdCompleted themselves; here the video is shown and runs its
// full length, so the callback has to arrive by way of the ads service. The extra 0.2 s is a
// margin past the end.
TEST_F(LandingTest, AVideoWatchedToTheEndReachesTheFacadeAndUnlocksThePanel) {
    StartScene(0);
    Object("/Canvas/Exchange").SetActive(true);
    Call(Component<RewardedVideo>("/Canvas/RewardedVideo"), "OnShowRewardedVideo");
    RunSeconds(sdk::Ads::kRewardedSeconds + 0.2);
    EXPECT_TRUE(Component<engine::Button>("/Canvas/Exchange/Button").interactable);
}

}  // namespace
}  // namespace game
