/*
 * Plays the menu animations and small menu helpers in a loaded scene and checks them at chosen
 * moments. Most tests open the scene, switch an object on or call a handler, then run frames or
 * seconds and look at scale, activity or text. What happens during the call itself is checked
 * before a frame runs, while tweens and scene changes need frames to pass. The timed checks sit a
 * little before and after each deadline, so a small shift in timing is tolerated.
 */
#include <algorithm>
#include <cmath>

#include "addons/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/MiniGameIndex.h"
#include "game/menus/RateUS.h"
#include "game/menus/ScaleIt.h"
#include "game/menus/fpsDisplay.h"
#include "tests/game/menus/MenusFixture.h"

namespace game {
namespace {

class AnimationsTest : public fixtures::MenusFixture {
protected:
    void Open() {
        Load("anim.json");
        RunFrames(1);
    }
    static engine::Vec3 Scale(const std::string& path) { return Object(path).transform().localScale(); }
    static void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 0.02f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
};

TEST_F(AnimationsTest, APulsingButtonSwingsBetweenItsScaleAndTheTargetWithoutEnd) {
    Open();
    // Both start outside the range the scale can take, so the first frame replaces them.
    float lowest = 10, highest = 0;
    int upwardCrossings = 0;
    float last = Scale("/Pulse").x;
    for (int frame = 0; frame < 180; ++frame) {  // 3 s: three swings out and back
        RunFrames(1);
        const engine::Vec3 scale = Scale("/Pulse");
        // One curve drives every axis from (1, 1, 1) towards (2, 3, 1).
        EXPECT_NEAR(scale.y - 1, 2 * (scale.x - 1), 1e-4);
        EXPECT_EQ(scale.z, 1);
        lowest = std::min(lowest, scale.x);
        highest = std::max(highest, scale.x);
        // Each swing passes the halfway mark of 1.5 upwards once. The elastic wobble around the
        // target stays above it and adds no crossings.
        if (last < 1.5f && scale.x >= 1.5f) ++upwardCrossings;
        last = scale.x;
    }
    // The small allowance is for float rounding; the way back must not undershoot the starting
    // scale.
    EXPECT_GE(lowest, 1.0f - 1e-4);
    EXPECT_LT(lowest, 1.05f);
    EXPECT_GT(highest, 2.0f) << "the elastic curve overshoots the target";
    EXPECT_EQ(upwardCrossings, 3);
    EXPECT_TRUE(tween::IsTweening(Object("/Pulse")));
}

TEST_F(AnimationsTest, ABannerGrowsInAndHidesItselfAfterFourSecondsEachTimeItIsShown) {
    Open();
    // The second round depends on the reset made by the first hide. If the width stayed at 0.8,
    // the banner would not grow from zero again.
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        Object("/Banner").SetActive(true);
        RunFrames(1);
        EXPECT_LT(Scale("/Banner").x, 0.2f) << "grows from zero width";
        RunSeconds(1.1);
        ExpectNear(Scale("/Banner"), {0.8f, 0.4f, 1.0f});
        RunSeconds(2.8);  // 3.9 s
        EXPECT_TRUE(Active("/Banner"));
        RunSeconds(0.2);
        EXPECT_FALSE(Active("/Banner"));
        // Hiding clears x and z but leaves the authored height of 0.4 alone.
        EXPECT_EQ(Scale("/Banner"), engine::Vec3(0, 0.4f, 0));
    }
}

TEST_F(AnimationsTest, ABannerHiddenEarlyAndShownAgainStillLastsFourSeconds) {
    Open();
    Object("/Banner").SetActive(true);
    RunSeconds(0.5);
    Object("/Banner").SetActive(false);
    // Checked before a frame runs: switching the banner off resets it immediately, not at the next
    // update.
    EXPECT_EQ(Scale("/Banner"), engine::Vec3(0, 0.4f, 0));
    RunFrames(1);
    EXPECT_EQ(Scale("/Banner"), engine::Vec3(0, 0.4f, 0)) << "the first grow does not go on";
    RunSeconds(1.0);
    Object("/Banner").SetActive(true);  // 1.5 s after the first showing
    // The first showing's hide would have come at 4 s, which is 2.5 s into this showing. At 3.8 s
    // the banner is past that moment and still short of its own end.
    RunSeconds(3.8);
    EXPECT_TRUE(Active("/Banner")) << "the first showing's hide does not end this one";
    RunSeconds(0.3);
    EXPECT_FALSE(Active("/Banner"));
}

TEST_F(AnimationsTest, APopUpShowsItsPanelWithItsMessage) {
    Open();
    Object("/Popper").SetActive(true);
    // No frame runs in between, so the panel and text are set while the object is being activated.
    EXPECT_TRUE(Active("/PopPanel"));
    EXPECT_EQ(Component<engine::Text>("/Canvas/PopText").text, "Well done");
}

TEST_F(AnimationsTest, RateAndMoreGamesButtonsOpenTheAddressesOfTheAdLayer) {
    Open();
    // Compares addresses: the field has to refer to the button on the same object, not just to
    // some button.
    EXPECT_EQ(Component<RateUS>("/Canvas/Rate").RateUSButton.Get(), &Component<engine::Button>("/Canvas/Rate"));
    lines.clear();
    Component<engine::Button>("/Canvas/Rate").Press();
    Component<engine::Button>("/Canvas/More").Press();
    // The whole list is compared, so a handler registered twice would fail by its extra line, and
    // so would a swapped order.
    EXPECT_EQ(Lines("info open address: "),
              (std::vector<std::string>{"info open address: " + sdk::Ads::RateUsAddress(),
                                        "info open address: " + sdk::Ads::MoreAppsAddress()}));
}

TEST_F(AnimationsTest, TheMiniGameButtonGoesToTheFirstSceneAndTheKeptObjectComesAlong) {
    Open();
    Call(Component<MiniGameIndex>("/Index"), "LoadScene");
    // The scene change takes effect with the frame, so the active scene is looked up only
    // afterwards.
    RunFrames(1);
    EXPECT_EQ(ActiveSceneName(), "First");
    engine::GameObject* kept = engine::FindByPathInLoadedScenes("/Keeper");
    ASSERT_NE(kept, nullptr);
    // The kept object has moved to the persistent scene together with its child, while the rest of
    // the old scene, such as the pulsing button, is gone.
    EXPECT_EQ(kept->scene(), &engine_->scenes().PersistentScene());
    EXPECT_NE(kept->FindChild("Child"), nullptr);
    EXPECT_EQ(engine::FindByPathInLoadedScenes("/Pulse"), nullptr);
}

TEST_F(AnimationsTest, TheFrameTimeLabelScalesWithTheScreenHeight) {
    Open();
    const fpsDisplay::Label label = Component<fpsDisplay>("/Fps").OnGUI(1920, 1080);
    EXPECT_EQ(label.x, 0);
    EXPECT_EQ(label.y, 0);
    EXPECT_EQ(label.width, 1920);
    // The height is a fiftieth of the screen height and the font a tenth, both cut to whole
    // numbers: 1080 gives 21.6, so 21, and 108. The 99 below gives 1.98 and 9.9, so 1 and 9.
    EXPECT_EQ(label.height, 21);
    EXPECT_EQ(label.fontSize, 108);
    EXPECT_EQ(label.alignment, engine::TextAnchor::UpperLeft);
    EXPECT_EQ(label.color, engine::Color::White());
    const fpsDisplay::Label small = Component<fpsDisplay>("/Fps").OnGUI(800, 99);
    EXPECT_EQ(small.height, 1);
    EXPECT_EQ(small.fontSize, 9);
}

TEST_F(AnimationsTest, TheReadoutShowsMillisecondsAndWholeFramesPerSecond) {
    struct Case {
        float deltaTime;
        const char* text;
    };
    // Milliseconds keep one decimal and the rate none, so 1/60 s reads 16.7 and 60. A frame time
    // of zero divides to infinity, which is shown as a word.
    const Case cases[] = {{0.02f, "20.0 ms (50 fps)"},
                          {1.0f / 60, "16.7 ms (60 fps)"},
                          {0.0125f, "12.5 ms (80 fps)"},
                          {0.1f, "100.0 ms (10 fps)"},
                          {0.0f, "0.0 ms (Infinity fps)"}};
    for (const Case& c : cases) EXPECT_EQ(fpsDisplay::Readout(c.deltaTime), c.text) << c.deltaTime;
}

TEST_F(AnimationsTest, AtASteadyFiftyFramesASecondTheReadoutSettles) {
    Open();
    // The label's frame time approaches the real one gradually; 300 frames of 0.02 s give it 6 s
    // to get there.
    RunFrames(300, 0.02);
    EXPECT_NEAR(Component<fpsDisplay>("/Fps").deltaTime, 0.02f, 1e-6);
    EXPECT_EQ(fpsDisplay::Readout(Component<fpsDisplay>("/Fps").deltaTime), "20.0 ms (50 fps)");
}

}  // namespace
}  // namespace game
