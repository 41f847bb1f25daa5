// The first level's control hints in the real gameplay scene: shown on the first play of level
// 1 only, one after another, and never again once the player has closed them.
#include <string>

#include "engine/ui/Text.h"
#include "game/level/FirstLevelHints.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_tests {
namespace {

class FirstLevelHintsTest : public WorldFixture {
protected:
    void Start(int level) {
        Stage(level);
        RunSeconds(1);
        Call(Play(), level == 2 || level == 4 ? "StartLevel1" : "StartLevel");
        RunFrames(2);
    }
    static std::string Shown() { return Component<engine::Text>("/Canvas/Hints/Text").text; }
    void TapNext() {
        Down("/Canvas/Hints/Next");
        events->Deliver({engine::PointerAction::Kind::Up, 0,
                         engine::RectTransform::CanvasRect(Object("/Canvas/Hints/Next")).Center()});
        RunFrames(1);
    }
};

TEST_F(FirstLevelHintsTest, ShownOnTheFirstPlayOfLevelOneAndNeverAgainOnceClosed) {
    Start(1);
    ASSERT_TRUE(Active("/Canvas/Hints"));
    EXPECT_EQ(Shown(), FirstLevelHints::Hint(0));
    // They step on by themselves, and the button steps on too.
    RunSeconds(6.1);
    EXPECT_EQ(Shown(), FirstLevelHints::Hint(1));
    for (int hint = 2; hint < FirstLevelHints::kHintCount; ++hint) {
        TapNext();
        EXPECT_EQ(Shown(), FirstLevelHints::Hint(hint));
    }
    EXPECT_EQ(Component<engine::Text>("/Canvas/Hints/Next/Label").text, "GOT IT");
    RunSeconds(10);
    EXPECT_TRUE(Active("/Canvas/Hints")) << "the bay's hint waits for the player";
    EXPECT_EQ(engine::Prefs::GetInt("HintsSeen"), 0);
    TapNext();
    EXPECT_FALSE(Active("/Canvas/Hints"));
    EXPECT_EQ(engine::Prefs::GetInt("HintsSeen"), 1);
    // A replay of level 1 shows none.
    Start(1);
    RunSeconds(1);
    EXPECT_FALSE(Active("/Canvas/Hints"));
    EXPECT_EQ(Errors(), "");
}

TEST_F(FirstLevelHintsTest, NotShownOnOtherLevelsNorOnceTheLevelIsDecided) {
    for (int level : {3, 5}) {
        SCOPED_TRACE(level);
        Start(level);
        RunSeconds(1);
        EXPECT_FALSE(Active("/Canvas/Hints"));
    }
    Start(1);
    EXPECT_TRUE(Active("/Canvas/Hints"));
    Call(Play(), "GameOver");
    RunFrames(2);
    EXPECT_FALSE(Active("/Canvas/Hints"));
    EXPECT_EQ(engine::Prefs::GetInt("HintsSeen"), 0) << "not closed by the player: shown again next time";
}

}  // namespace
}  // namespace game::world_tests
