// The mini-game package on its own (no game hooks in the scene): prize wheels landing under
// their pointer, turn controllers and the treasure hunt.
#include <string>
#include <vector>

#include "addons/minigames/PointerLanding.h"
#include "addons/minigames/PrizeWheel.h"
#include "addons/minigames/TreasureHunt.h"
#include "addons/minigames/TurnController.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace minigames {
namespace {

// A pointer that writes down the tag of every sector it reports.
class RecordingLanding : public PointerLanding {
public:
    std::vector<std::string> tags;
    static void Describe(engine::TypeBuilder<RecordingLanding>& t) { t.base<PointerLanding>(); }
    // Replaces the base reaction with recording alone, so the tests see each report in order,
    // repeats included.
    void OnTriggerEnter2D(Collider2D& other) override { tags.push_back(other.gameObject().tag()); }
};

// Indexed by sector number: a spin forced to sector 3 must report "Jewels".
const std::vector<std::string> kTags = {"Coins", "Diamonds", "10", "Jewels", "Gift", "Empty"};

class MiniGamesTest : public game::fixtures::RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        // Must come before Load: the tests fetch these pointers from the loaded scene and never
        // add them themselves.
        engine::TypeRegistry::Get().Register<RecordingLanding>("RecordingLanding");
        Load("minigames.json");
        RunFrames(2);
    }

    // Rigs are addressed by scene path; each holds its own wheel, so a test touches just the rig
    // it names.
    static PrizeWheel& Wheel(const std::string& rig) { return Component<PrizeWheel>(rig); }
    static RecordingLanding& Pointer(const std::string& path) { return Component<RecordingLanding>(path); }
};

// The pointer already overlaps a sector when the scene starts, and that first contact must not
// count as a landing.
TEST_F(MiniGamesTest, APointerRestingOnASectorReportsNothingUntilAfterASpin) {
    RunSeconds(1);
    EXPECT_TRUE(Pointer("/SingleRig/Pointer").tags.empty());
}

TEST_F(MiniGamesTest, EverySpinLandsOnceOnTheForcedSectorAfterTheSectorsComeBackOn) {
    PrizeWheel& wheel = Wheel("/SingleRig");
    RecordingLanding& pointer = Pointer("/SingleRig/Pointer");
    // Each spin starts from where the last one stopped, so the order walks the wheel round.
    const std::vector<int> order = {3, 0, 5, 1, 4, 2, 2};
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE("spin " + std::to_string(i) + " to sector " + std::to_string(order[i]));
        // One entry per disc, so a single wheel takes a list of one.
        wheel.forcedSectors = engine::Array<int>{order[i]};
        wheel.Spin();
        ASSERT_TRUE(wheel.IsSpinning());
        // The sectors stay off past the end of the turn: nothing lands while the wheel moves.
        RunSeconds(wheel.spinDuration + 0.1);
        EXPECT_FALSE(wheel.IsSpinning());
        // Still only the i landings of earlier spins, 0.1 seconds after the turn has ended.
        EXPECT_EQ(pointer.tags.size(), i);
        RunSeconds(0.3);
        // An assertion that stops the test, because back() on an empty list would be undefined.
        ASSERT_EQ(pointer.tags.size(), i + 1);
        EXPECT_EQ(pointer.tags.back(), kTags[static_cast<std::size_t>(order[i])]);
        EXPECT_EQ(wheel.SectorUnderPointer(0), order[i]);
        // A resting angle is kept in the range above -360 up to and including 0, so it does not
        // build up from spin to spin.
        EXPECT_GT(wheel.DiscAngle(0), -360.0f);
        EXPECT_LE(wheel.DiscAngle(0), 0.0f);
        // Resting on the sector reports nothing more.
        RunSeconds(1);
        EXPECT_EQ(pointer.tags.size(), i + 1);
    }
}

TEST_F(MiniGamesTest, ASpinControlUsedWhileTheWheelIsBusyIsIgnored) {
    PrizeWheel& wheel = Wheel("/SingleRig");
    wheel.forcedSectors = engine::Array<int>{1};
    wheel.Spin();
    RunSeconds(1);
    const float midway = wheel.DiscAngle(0);
    // A different target makes an accepted second spin visible: the result would be "Gift" instead
    // of "Diamonds".
    wheel.forcedSectors = engine::Array<int>{4};
    wheel.Spin();
    RunFrames(1);
    // The angle falls as the wheel turns, so a lower value one frame later shows that the first
    // spin goes on.
    EXPECT_LT(wheel.DiscAngle(0), midway);
    // Between the end of the turn and the sectors' return the wheel is still busy.
    RunSeconds(wheel.spinDuration - 1 + 0.05);
    EXPECT_FALSE(wheel.IsSpinning());
    EXPECT_TRUE(wheel.IsBusy());
    wheel.Spin();
    EXPECT_FALSE(wheel.IsSpinning());
    RunSeconds(0.5);
    // Exactly one landing, on sector 1 from the first spin: neither ignored call left anything
    // behind.
    EXPECT_EQ(Pointer("/SingleRig/Pointer").tags, std::vector<std::string>{"Diamonds"});
}

TEST_F(MiniGamesTest, BothDiscsOfADoubleWheelLandUnderTheirOwnPointers) {
    PrizeWheel& wheel = Wheel("/DoubleRig");
    // Entries go to the discs in order: 2 is the left disc and must give "10", 4 the right and
    // must give "Gift".
    wheel.forcedSectors = engine::Array<int>{2, 4};
    wheel.Spin();
    RunSeconds(wheel.spinDuration + PrizeWheel::kSettleSeconds + 0.2);
    EXPECT_EQ(Pointer("/DoubleRig/LeftPointer").tags, std::vector<std::string>{"10"});
    EXPECT_EQ(Pointer("/DoubleRig/RightPointer").tags, std::vector<std::string>{"Gift"});
}

TEST_F(MiniGamesTest, AControllerWheelSpinsOnlyWhileFreeTurnsLastAndAResetRestoresThem) {
    PrizeWheel& wheel = Wheel("/StarRig");
    TurnController& controller = Component<TurnController>("/StarRig");
    RecordingLanding& pointer = Pointer("/StarRig/Pointer");
    ASSERT_EQ(controller.freeTurns, 2);
    for (int turn = 0; turn < 2; ++turn) {
        wheel.forcedSectors = engine::Array<int>{4};
        wheel.Spin();
        EXPECT_TRUE(wheel.IsSpinning());
        // With a controller the wait is measured from the spin by sectorsOffSeconds, not by the
        // wheel's own duration.
        RunSeconds(controller.sectorsOffSeconds + 0.2);
    }
    EXPECT_EQ(pointer.tags, (std::vector<std::string>{"Gift", "Gift"}));
    EXPECT_EQ(controller.freeTurns, 0);
    // The third spin finds no free turn: the wheel stays still and the NoTries object is shown
    // instead.
    wheel.Spin();
    EXPECT_FALSE(wheel.IsSpinning());
    EXPECT_TRUE(Object("/Canvas/NoTries").activeSelf());

    controller.ResetGame();
    EXPECT_EQ(controller.freeTurns, 2);
    // A sector other than the earlier ones, so the last tag can only come from the spin after the
    // reset.
    wheel.forcedSectors = engine::Array<int>{0};
    wheel.Spin();
    EXPECT_TRUE(wheel.IsSpinning());
    RunSeconds(controller.sectorsOffSeconds + 0.2);
    EXPECT_EQ(pointer.tags.back(), "Coins");
}

// Two turns against at least three slots: the first two open, the third is refused, and a reset
// closes them all.
TEST_F(MiniGamesTest, TreasureSlotsRevealWhatTheyHideOneTurnEach) {
    TreasureHunt& hunt = Component<TreasureHunt>("/HuntRig");
    TurnController& controller = Component<TurnController>("/HuntRig");
    EXPECT_EQ(hunt.RewardsHidden(), 2);
    for (int i = 0; i < 2; ++i) {
        TreasureSlot& slot = *hunt.slots[i];
        slot.Open();
        EXPECT_TRUE(slot.opened);
        EXPECT_FALSE(Object("/HuntRig/Slot" + std::to_string(i) + "/Closed").activeSelf());
        // Which slots hold a reward is not assumed; each slot only has to show the view that
        // matches its own hasReward.
        EXPECT_EQ(slot.rewardView->activeSelf(), slot.hasReward);
        EXPECT_EQ(slot.emptyView->activeSelf(), !slot.hasReward);
        // A second tap on an open slot costs no turn.
        slot.Open();
        // Counted after both taps: 1 turn left after the first slot, 0 after the second. A charged
        // second tap would break this.
        EXPECT_EQ(controller.freeTurns, 1 - i);
    }
    TreasureSlot& third = *hunt.slots[2];
    third.Open();
    // Without a turn the slot must stay closed, so nothing is revealed for free.
    EXPECT_FALSE(third.opened);
    EXPECT_TRUE(Object("/Canvas/NoTries").activeSelf());

    controller.ResetGame();
    EXPECT_EQ(controller.freeTurns, 2);
    // The count is back to its starting value whatever the opened slots had revealed.
    EXPECT_EQ(hunt.RewardsHidden(), 2);
    for (const engine::Ref<TreasureSlot>& slot : hunt.slots) {
        EXPECT_FALSE(slot->opened);
        EXPECT_TRUE(slot->closedView->activeSelf());
    }
}

}  // namespace
}  // namespace minigames
