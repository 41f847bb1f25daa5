/*
 * Checks how a drawable's pixel size and a UI scale become a canvas size in units, and where
 * elements then land. The table cases call ScreenFor directly; the layout test sets the drawable
 * size through static calls and reads rectangles from loaded canvases.
 */
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::uitest {
namespace {

struct ScreenCase {
    const char* title;
    int width, height;
    float uiScale;
    Vec2 screen;  // canvas units
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.title; }

const float kNan = std::numeric_limits<float>::quiet_NaN();

// The expected sizes use one scale in pixels per unit: the smaller of width/1280 and height/720,
// times the UI scale, capped so that at least 1120x630 units remain. For 1024x768 at 1.25 this is
// 0.8 * 1.25 = 1, but the cap of 1024/1120 is lower, so the canvas is 1120x840.
const ScreenCase kScreens[] = {
    {"Reference", 1280, 720, 1, {1280, 720}},
    {"TallerSixteenTen", 1280, 800, 1, {1280, 800}},
    {"FullHd", 1920, 1080, 1, {1280, 720}},
    {"Qhd", 2560, 1440, 1, {1280, 720}},
    {"FourThree", 1024, 768, 1, {1280, 960}},
    {"UltraWide", 2560, 1080, 1, {2560 / 1.5f, 720}},
    {"SmallerUi", 2560, 1440, 0.75f, {2560 / 1.5f, 960}},
    {"LargerUiWhereItFits", 1920, 1200, 1.1f, {1920 / 1.65f, 1200 / 1.65f}},
    {"LargerUiStopsWhereTheWidthRunsOut", 1024, 768, 1.25f, {1120, 840}},
    // 150 % would leave 853x480 units; the canvas keeps the minimum screen instead.
    {"LargestUiStopsAtTheMinimumScreen", 1280, 720, 1.5f, {1120, 630}},
    {"ScaleOutOfRangeIsClamped", 1920, 1080, 4, {1120, 630}},
    {"NotANumberCountsAsOne", 1920, 1080, kNan, {1280, 720}},
    {"EmptyDrawableCountsAsOnePixel", 0, 0, 1, {1280, 1280}},
};

class CanvasScalerScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasScalerScreens, KeepsTheShortSideAuthoredAndScalesUnitsUniformly) {
    const ScreenCase& c = GetParam();
    const Vec2 screen = CanvasScaler::ScreenFor(c.width, c.height, c.uiScale);
    EXPECT_NEAR(screen.x, c.screen.x, 0.01f);
    EXPECT_NEAR(screen.y, c.screen.y, 0.01f);
    // One unit is as wide as it is tall: the drawable's shape is the canvas's shape.
    if (c.width > 0 && c.height > 0) {
        // Both sides are pixels per unit: for 2560x1080 they are 2560/1706.67 and 1080/720, both
        // 1.5.
        EXPECT_NEAR(static_cast<float>(c.width) / screen.x, static_cast<float>(c.height) / screen.y, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Drawables, CanvasScalerScreens, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.title);
                         });

void ExpectRect(const UiRect& actual, const UiRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.width, expected.width, 1e-2f);
    EXPECT_NEAR(actual.height, expected.height, 1e-2f);
}

class CanvasScalerLayoutTest : public UiTest {
protected:
    // The drawable size is static and would otherwise carry over into later tests.
    ~CanvasScalerLayoutTest() override { CanvasScaler::Reset(); }
};

TEST_F(CanvasScalerLayoutTest, CornerAnchoredElementsFollowTheScreensEdges) {
    Json corner = {{"anchorMin", {1, 1}},
                   {"anchorMax", {1, 1}},
                   {"pivot", {1, 1}},
                   {"sizeDelta", {90, 90}},
                   {"anchoredPosition", {-20, -20}}};
    Json framed = CanvasRoot("Framed", 0, Json::array({Element("Corner", corner)}));
    // Against the 1280x720 reference, 800x600 leaves margins of (1280 - 800) / 2 = 240 and (720 -
    // 600) / 2 = 60. On a screen 800 units high the canvas therefore grows to 800 - 120 = 680.
    framed["components"][0]["fields"]["referenceResolution"] = {800, 600};
    LoadObjects(Json::array({CanvasRoot("Canvas", 0, Json::array({Element("Pause", corner)})), framed}));

    CanvasScaler::SetDrawableSize(1280, 800);
    ExpectRect(RectTransform::CanvasRect(At("/Canvas")), {0, 0, 1280, 800});
    // The top right corner sits 20 units in, so the left edge is 1280 - 20 - 90 = 1170 and the
    // bottom 800 - 20 - 90 = 690, with y growing upwards.
    ExpectRect(RectTransform::CanvasRect(At("/Canvas/Pause")), {1170, 690, 90, 90});
    // A smaller canvas keeps its margins to the screen's edges: 240 left and right, 60 above and below.
    ExpectRect(RectTransform::CanvasRect(At("/Framed")), {240, 60, 800, 680});

    // No frame runs after the change, so CanvasRect must answer for the new size at once. The
    // canvas is now 720 units high, which puts the bottom edge at 720 - 110 = 610.
    CanvasScaler::SetDrawableSize(2560, 1080);
    ExpectRect(RectTransform::CanvasRect(At("/Canvas/Pause")), {2560 / 1.5f - 110, 610, 90, 90});
}

}  // namespace
}  // namespace engine::uitest
