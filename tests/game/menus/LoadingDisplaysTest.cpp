/*
 * Checks the dots, slider and bars of the loading displays by running a fixture scene frame by
 * frame and reading its components back. Each scene test calls Open, lets simulated seconds pass
 * and then compares active flags, fill amounts or texts through the static helpers. The helpers
 * look objects up by path on every call, so they see the state of that moment and keep nothing
 * between calls. Sample times are chosen to fall clearly before or after a change, because frames
 * do not land exactly on it.
 */
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/LoadingDots.h"
#include "game/menus/loadingscreen1.h"
#include "game/menus/sliderloading.h"
#include "tests/game/menus/MenusFixture.h"

namespace game {
namespace {

class LoadingDisplaysTest : public fixtures::MenusFixture {
protected:
    // The extra frame lets the components update once after loading, so the tests never read a
    // scene that has only been woken.
    void Open() {
        Load("loading.json");
        RunFrames(1);
    }
    static std::string Dots() {
        std::string shown;
        for (int i = 0; i < 3; ++i) shown += Active("/Dots/D" + std::to_string(i)) ? '1' : '0';
        return shown;
    }
    static float Slider() { return Component<engine::Slider>("/Canvas/Slider").value(); }
    static std::string Percent() { return Component<engine::Text>("/Canvas/Percent").text; }
    static float Bar(const std::string& path) { return Component<engine::Image>(path).fillAmount(); }
};

TEST_F(LoadingDisplaysTest, DotsAppearOneByOneAndVanishTogether) {
    Open();
    RunSeconds(0.15);  // checks fall between the steps
    // One step every 0.3 s; the first dot never hides.
    const char* steps[] = {"110", "111", "100", "110", "111", "100"};
    // Samples fall at about 0.15 s, 0.45 s, 0.75 s and so on. A cycle has three steps, so six
    // samples cover it twice and show that it repeats after the dots vanish.
    for (const char* expected : steps) {
        EXPECT_EQ(Dots(), expected) << "at " << engine_->time().time;
        RunSeconds(0.3);
    }
}

TEST_F(LoadingDisplaysTest, SliderPercentRoundsHalvesToEven) {
    struct Case {
        float value;
        const char* text;
    };
    // 0.125 gives 12.5 and goes down to the even 12, while 0.375 gives 37.5 and goes up to the
    // even 38. Rounding halves upwards would fail on the first, and cutting off the fraction would
    // fail on the second.
    const Case cases[] = {{0.0f, "0%"},    {0.125f, "12%"}, {0.375f, "38%"}, {0.005f, "0%"},
                          {0.5f, "50%"},   {0.996f, "100%"}, {1.0f, "100%"}};
    for (const Case& c : cases) EXPECT_EQ(sliderloading::PercentText(c.value), c.text) << c.value;
}

TEST_F(LoadingDisplaysTest, TheSliderFillsInTenSecondsAndThenStops) {
    Open();
    RunSeconds(5);
    EXPECT_NEAR(Slider(), 0.5f, 0.01f);
    EXPECT_EQ(Percent(), sliderloading::PercentText(Slider()));
    // The total is now 10.1 s, just past the full ten, so the slider must read exactly 1 and not
    // overshoot.
    RunSeconds(5.1);
    EXPECT_EQ(Slider(), 1.0f);
    EXPECT_EQ(Percent(), "100%");
    EXPECT_FALSE(Component<sliderloading>("/Canvas/Slider").loadcheck);
}

TEST_F(LoadingDisplaysTest, ASecondaryOverlayHidesAfterFourSecondsAndTheMainOneStays) {
    Open();
    EXPECT_LT(Bar("/Canvas/Overlay"), 0.01f) << "the bar starts empty";
    RunSeconds(3.9);
    EXPECT_TRUE(Active("/Canvas/Overlay"));
    RunSeconds(0.2);
    EXPECT_FALSE(Active("/Canvas/Overlay"));
    // The bar is read from an object that is already hidden. A fill of 0.8 after four seconds
    // means 0.2 per second.
    EXPECT_NEAR(Bar("/Canvas/Overlay"), 0.8f, 0.02f);
    EXPECT_TRUE(Active("/Canvas/MainLoading"));
    const float stopped = Bar("/Canvas/MainLoading");
    EXPECT_NEAR(stopped, 0.8f, 0.02f);
    RunSeconds(2);
    EXPECT_EQ(Bar("/Canvas/MainLoading"), stopped) << "the main screen's bar stops where it is";
    EXPECT_FALSE(Component<loadingscreen1>("/Canvas/MainLoading").coolingDown);
}

TEST_F(LoadingDisplaysTest, ShowingAnOverlayAgainRestartsItsBarAndCountdown) {
    Open();
    RunSeconds(4.5);
    ASSERT_FALSE(Active("/Canvas/Overlay"));
    Object("/Canvas/Overlay").SetActive(true);
    // No frame runs between showing the overlay and this check, so the reset has to happen during
    // activation itself.
    EXPECT_EQ(Bar("/Canvas/Overlay"), 0.0f);
    RunSeconds(3.9);
    EXPECT_TRUE(Active("/Canvas/Overlay"));
    RunSeconds(0.2);
    EXPECT_FALSE(Active("/Canvas/Overlay"));
}

TEST_F(LoadingDisplaysTest, TimeScaleZeroFreezesTheDotsSliderAndBarsButNotTheCountdown) {
    Open();
    RunSeconds(1.0);
    const std::string dots = Dots();
    const float slider = Slider();
    const float bar = Bar("/Canvas/MainLoading");
    // The scale changes after one second, when the bars are partly filled, so a frozen value
    // differs from both an empty and a finished bar.
    engine::Time::SetTimeScale(0);
    RunSeconds(3.5);  // 4.5 s of real time since the start
    EXPECT_EQ(Dots(), dots);
    EXPECT_EQ(Slider(), slider);
    EXPECT_EQ(Bar("/Canvas/MainLoading"), bar);
    EXPECT_FALSE(Active("/Canvas/Overlay")) << "the countdown runs on real time";
    EXPECT_TRUE(Active("/Canvas/MainLoading"));
}

TEST_F(LoadingDisplaysTest, ShowingItsObjectShowsTheLoadingPanel) {
    Open();
    EXPECT_FALSE(Active("/Panel"));
    Object("/Canvas/Shower").SetActive(true);
    EXPECT_TRUE(Active("/Panel"));
}

}  // namespace
}  // namespace game
