/*
 * Loads small UI scenes and drives their buttons, sliders and scroll views with pointer actions,
 * then checks clicks, values, rects and dumped state. The loaders build each scene as JSON, and
 * the tests find its objects again by path, so those paths must match the element names. Pointer
 * positions come from the layout itself, through CenterOf and PointForValue, and rects are
 * compared in canvas units. The expected numbers rest on a canvas of 1280 by 720 with its origin
 * at the bottom left, so its centre is (640, 360).
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;

// The anchors sit on the parent's corners and sizeDelta adds nothing, so the element covers
// exactly its parent's rect.
const Json kStretched = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};

// With stretched anchors sizeDelta is added to the parent's size, so x and y are totals for both
// ends together. Inset(20, 0) under a 400 wide parent gives 380, which is 10 less at each end.
Json Inset(float x, float y) { return {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-x, -y}}}; }

// A scroll view 400 wide whose content is 1200 wide, with a button at the content's left end.
Json ScrollView() {
    // Anchor and pivot both lie on the left edge, so at anchored position 0 the content's left end
    // meets the viewport's. That leaves 1200 - 400 = 800 units to scroll, the divisor behind the
    // normalized positions tested below.
    Json content = {{"anchorMin", {0, 0.5}}, {"anchorMax", {0, 0.5}}, {"pivot", {0, 0.5}}, {"sizeDelta", {1200, 100}}};
    // The button spans 20 to 170 from the content's left end, so unscrolled it lies fully inside
    // the 400 wide viewport and can be pressed.
    Json item = {{"anchorMin", {0, 0.5}},     {"anchorMax", {0, 0.5}},       {"pivot", {0, 0.5}},
                 {"anchoredPosition", {20, 0}}, {"sizeDelta", {150, 80}}};
    // The references are full paths, so this view works only under a root named Canvas and with
    // the element names used below.
    Json scroll = Comp("ScrollRect", {{"content", "/Canvas/Scroll/Viewport/Content"},
                                      {"viewport", "/Canvas/Scroll/Viewport"},
                                      {"horizontal", true},
                                      {"vertical", false}});
    // The view is centred at (640, 110) and covers x 440 to 840 and y 60 to 160. The mask sits on
    // Viewport, between the scroll rect and its content, so it clips what is scrolled out.
    return Element(
        "Scroll", Centered(0, -250, 400, 100), Json::array({Comp("Image"), scroll}),
        Json::array({Element("Viewport", kStretched, Json::array({Comp("Image"), Comp("RectMask2D")}),
                             Json::array({Element("Content", content, Json::array(),
                                                  Json::array({Element("ItemButton", item,
                                                                       Json::array({Comp("Image"), Comp("Button")}))}))}))}));
}

class ControlsTest : public UiTest {
protected:
    // The scroll view is a sibling of Group, not a child, so changes to the CanvasGroup reach only
    // the plain button. That button is 200 by 80 around (640, 360).
    void LoadButtons() {
        LoadObjects(Json::array({CanvasRoot(
            "Canvas", 0,
            Json::array({Element("Group", kStretched, Json::array({Comp("CanvasGroup")}),
                                 Json::array({Element("Button", Centered(0, 0, 200, 80),
                                                      Json::array({Comp("Image"), Comp("Button")}))})),
                         ScrollView()}))}));
    }

    // A slider from 10 to 30 whose fill and handle areas are inset by 10 at each end.
    void LoadSlider(const std::string& direction, Json extraFields = Json::object()) {
        // The two other directions turn the whole layout, giving a slider 40 wide and 400 tall
        // with its insets at the bottom and top.
        bool horizontal = direction == "LeftToRight" || direction == "RightToLeft";
        Json fields = {{"minValue", 10},
                       {"maxValue", 30},
                       {"direction", direction},
                       {"fillRect", "/Canvas/Slider/FillArea/Fill"},
                       {"handleRect", "/Canvas/Slider/HandleArea/Handle"}};
        // Keys in extraFields replace the ones set above, so a test can add a value or override
        // the range.
        fields.update(extraFields);
        // The handle gets its 20 units along the sliding axis only.
        Json handle = {{"sizeDelta", horizontal ? Json{20, 0} : Json{0, 20}}};
        LoadObjects(Json::array({CanvasRoot(
            "Canvas", 0,
            Json::array({Element(
                "Slider", horizontal ? Centered(0, 0, 400, 40) : Centered(0, 0, 40, 400),
                Json::array({Comp("Image"), Comp("Slider", fields)}),
                Json::array({Element("FillArea", horizontal ? Inset(20, 0) : Inset(0, 20), Json::array(),
                                     Json::array({Element("Fill", kStretched, Json::array({Comp("Image")}))})),
                             Element("HandleArea", horizontal ? Inset(20, 0) : Inset(0, 20), Json::array(),
                                     Json::array({Element("Handle", handle, Json::array({Comp("Image")}))}))}))}))}));
    }

    // Looks the slider up on each call and dereferences it unchecked, so a slider scene must be
    // loaded first. Fetch it again after each load, because a load builds new objects.
    Slider& TheSlider() { return *At("/Canvas/Slider").GetComponent<Slider>(); }
};

TEST_F(ControlsTest, ButtonClicksOnlyWhenReleasedOverItAndUsable) {
    using K = PointerAction::Kind;
    struct Step {
        K kind;
        Vec2 offset;  // from the pressed button's centre
    };
    // Goes up to (640, 600), clear of the 80 high button. The same distance downwards would end at
    // y 120, inside the scroll view.
    const Vec2 away{0, 240};
    const struct {
        const char* name;
        const char* button;
        // Runs after the scene is loaded and before the press; nullptr leaves the scene as loaded.
        std::function<void(ControlsTest&)> change;
        std::vector<Step> steps;
        int expectedClicks;
    } cases[] = {
        {"tap", "/Canvas/Group/Button", nullptr, {{K::Down, {0, 0}}, {K::Up, {0, 0}}}, 1},
        {"press and drag away", "/Canvas/Group/Button", nullptr,
         {{K::Down, {0, 0}}, {K::Move, away}, {K::Up, away}}, 0},
        {"press, drag away and come back", "/Canvas/Group/Button", nullptr,
         {{K::Down, {0, 0}}, {K::Move, away}, {K::Move, {10, 0}}, {K::Up, {10, 0}}}, 1},
        {"not interactable", "/Canvas/Group/Button",
         [](ControlsTest& t) { t.At("/Canvas/Group/Button").GetComponent<Button>()->interactable = false; },
         {{K::Down, {0, 0}}, {K::Up, {0, 0}}}, 0},
        {"a parent group forbids interaction", "/Canvas/Group/Button",
         [](ControlsTest& t) { t.At("/Canvas/Group").GetComponent<CanvasGroup>()->interactable = false; },
         {{K::Down, {0, 0}}, {K::Up, {0, 0}}}, 0},
        {"the button component is disabled", "/Canvas/Group/Button",
         [](ControlsTest& t) { t.At("/Canvas/Group/Button").GetComponent<Button>()->SetEnabled(false); },
         {{K::Down, {0, 0}}, {K::Up, {0, 0}}}, 0},
        {"a jiggle inside a scroll view is still a tap", "/Canvas/Scroll/Viewport/Content/ItemButton", nullptr,
         {{K::Down, {0, 0}}, {K::Move, {-3, 0}}, {K::Up, {-3, 0}}}, 1},
        {"a drag inside a scroll view scrolls instead of clicking", "/Canvas/Scroll/Viewport/Content/ItemButton",
         nullptr, {{K::Down, {0, 0}}, {K::Move, {-20, 0}}, {K::Up, {-20, 0}}}, 0},
    };
    // Each case loads its own scene, so a flag cleared by one case can't affect the next. The load
    // has to come before the change, which looks its objects up by path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadButtons();
        if (c.change) c.change(*this);
        int clicks = 0;
        At(c.button).GetComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
        // The centre is taken once, before the steps. In the scrolling case the button moves with
        // the content, but the steps stay relative to where it was pressed.
        Vec2 center = CenterOf(c.button);
        for (const Step& step : c.steps) events->Deliver({step.kind, 0, center + step.offset});
        EXPECT_EQ(clicks, c.expectedClicks);
    }
}

TEST_F(ControlsTest, SliderPressAndDragSetTheValueAtPointForValue) {
    for (const char* direction : {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}) {
        SCOPED_TRACE(direction);
        LoadSlider(direction);
        Slider& slider = TheSlider();
        // direction is a C string, so one side is made a std::string to compare the text and not
        // the pointers.
        bool horizontal = direction == std::string("LeftToRight") || direction == std::string("RightToLeft");
        int axis = horizontal ? 0 : 1;
        UiRect area = RectTransform::CanvasRect(At("/Canvas/Slider/HandleArea"));
        float areaLength = horizontal ? area.width : area.height;
        // Both ends of the range are included. Each pass leaves the slider at 22, so from the
        // second value on the press itself has to change the value.
        for (float value : {10.0f, 15.0f, 28.0f, 30.0f, 17.5f}) {
            SCOPED_TRACE(value);
            Vec2 point = slider.PointForValue(value);
            // The slider is 40 thick, so a point 7 off its middle line is still on it.
            Down(0, point + Vec2(horizontal ? 0 : 7, horizontal ? 7 : 0));  // off the axis changes nothing
            EXPECT_NEAR(slider.value(), value, 1e-4f);
            // The range is 20 long: value 15 gives a share of 0.25, and a quarter of the 380 long
            // area is a fill of 95.
            float share = (value - 10) / 20;
            // The handle sits under the finger and the fill covers the share of its area.
            EXPECT_NEAR(CenterOf("/Canvas/Slider/HandleArea/Handle")[axis], point[axis], 1e-3f);
            UiRect fill = RectTransform::CanvasRect(At("/Canvas/Slider/FillArea/Fill"));
            EXPECT_NEAR(horizontal ? fill.width : fill.height, share * areaLength, 1e-3f);
            MoveTo(0, slider.PointForValue(22));
            EXPECT_NEAR(slider.value(), 22, 1e-4f);
            Up(0, slider.PointForValue(22));
        }
        // Past the ends the value stays at the range's limits.
        Down(0, slider.PointForValue(15));
        // One whole range past the maximum, where an unclamped value would be 50.
        Vec2 beyond = slider.PointForValue(30) + (slider.PointForValue(30) - slider.PointForValue(10));
        MoveTo(0, beyond);
        EXPECT_FLOAT_EQ(slider.value(), 30);
        Up(0, beyond);
    }
}

TEST_F(ControlsTest, SliderListenersRunOnlyWhenTheValueChanges) {
    LoadSlider("LeftToRight", {{"value", 20}});
    Slider& slider = TheSlider();
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&heard](float v) { heard.push_back(v); });

    // The slider was loaded at 20, so setting 20 again is no change and must stay silent.
    slider.SetValue(20);
    slider.SetValueWithoutNotify(12);
    EXPECT_FLOAT_EQ(slider.value(), 12);
    // 100 is limited to 30 before the comparison with the old value. The first call changes 12 to
    // 30 and is heard; the second finds 30 already set and is not.
    slider.SetValue(100);
    slider.SetValue(100);
    EXPECT_THAT(heard, ElementsAre(30));

    heard.clear();
    slider.SetValueWithoutNotify(20);
    // The press lands on the current value and the last move only leaves the axis, so of the whole
    // gesture just the step from 20 to 25 is heard.
    Down(0, slider.PointForValue(20));
    MoveTo(0, slider.PointForValue(25));
    MoveTo(0, slider.PointForValue(25) + Vec2(0, 10));
    Up(0, slider.PointForValue(25) + Vec2(0, 10));
    EXPECT_THAT(heard, ElementsAre(FloatNear(25, 1e-4f)));

    heard.clear();
    // Blocks the pointer path: the press at 12 neither notifies nor moves the value from 25.
    slider.interactable = false;
    Down(0, slider.PointForValue(12));
    Up(0, slider.PointForValue(12));
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_NEAR(slider.value(), 25, 1e-4f);
}

TEST_F(ControlsTest, SliderLoadedFromAFileKeepsItsAuthoredValueAndFillSettings) {
    // wholeNumbers must apply to the loaded value too, so 14.6 is rounded to 15 and not cut to 14.
    Json filled = {{"wholeNumbers", true}, {"value", 14.6}};
    LoadSlider("LeftToRight", filled);
    EXPECT_FLOAT_EQ(TheSlider().value(), 15);

    // A Filled fill image shows the value by its fill amount and keeps covering its area.
    LoadObjects(Json::array({CanvasRoot(
        "Canvas", 0,
        Json::array({Element("Slider", Centered(0, 0, 400, 40),
                             Json::array({Comp("Image"), Comp("Slider", {{"fillRect", "/Canvas/Slider/Fill"}, {"value", 0.25}})}),
                             Json::array({Element("Fill", kStretched,
                                                  Json::array({Comp("Image", {{"type", "Filled"}, {"fillMethod", 0}})}))}))}))}));
    EXPECT_FLOAT_EQ(At("/Canvas/Slider/Fill").GetComponent<Image>()->fillAmount(), 0.25f);
    // A fill sized by its anchors would be 0.25 * 400 = 100 wide. The Filled image keeps the full
    // 400 and leaves the showing to fillAmount.
    EXPECT_FLOAT_EQ(RectTransform::CanvasRect(At("/Canvas/Slider/Fill")).width, 400);
}

TEST_F(ControlsTest, ScrollViewDragsItsContentWithinTheViewport) {
    LoadButtons();
    auto& scroll = *At("/Canvas/Scroll").GetComponent<ScrollRect>();
    GameObject& content = At("/Canvas/Scroll/Viewport/Content");
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0);

    Vec2 start = CenterOf("/Canvas/Scroll/Viewport/Content/ItemButton");
    Down(0, start);
    MoveTo(0, start + Vec2(-10, 0));
    MoveTo(0, start + Vec2(-400, 50));
    // The distance counts from the press and not from the first move: 400 of the 800 hidden units
    // is 0.5.
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(content.transform().localPosition().y, 0);  // vertical scrolling is off
    // 2000 is far more than the 800 available, so the position has to stop at 1.
    MoveTo(0, start + Vec2(-2000, 0));
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 1, 1e-4f);
    Up(0, start + Vec2(-2000, 0));
    EXPECT_FALSE(scroll.isDragging());

    scroll.SetHorizontalNormalizedPosition(0.25f);
    // A quarter of the 800 hidden units is 200, so the content starts that far left of the
    // viewport's edge at 440.
    EXPECT_NEAR(RectTransform::CanvasRect(content).x, 440 - 200, 1e-3f);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.25f, 1e-4f);
    // The button now lies left of the masked viewport, on screen, and takes no hits there.
    UiRect item = RectTransform::CanvasRect(At("/Canvas/Scroll/Viewport/Content/ItemButton"));
    // The button now spans 240 + 20 = 260 to 410. Both checks make sure that the empty hit below
    // is due to the mask and not to a point off the screen.
    ASSERT_LT(item.x + item.width, 440);
    ASSERT_GT(item.x, 0);
    EXPECT_EQ(HitPath(item.Center()), "");
}

TEST_F(ControlsTest, DumpShowsTheControlsStateUnderTheirFieldNames) {
    LoadObjects(Json::array({CanvasRoot(
        "Canvas", 0,
        Json::array({Element("Label", Centered(0, 0, 100, 30), Json::array({Comp("Text", {{"text", "6:0"}})})),
                     Element("Bar", Centered(0, 50, 100, 30),
                             Json::array({Comp("Image", {{"fillAmount", 1.5}}), Comp("CanvasGroup", {{"alpha", 0.5}})})),
                     Element("Go", Centered(0, 100, 100, 30), Json::array({Comp("Button")})),
                     Element("Lifter", Centered(0, 150, 100, 30), Json::array({Comp("Slider", {{"value", 0.75}})}))}))}));
    const struct {
        const char* path;
        const char* type;
        std::vector<std::string> fields;
    } cases[] = {
        {"/Canvas/Label", "Text", {"text", "color"}},
        {"/Canvas/Bar", "Image", {"color", "fillAmount", "sprite"}},
        {"/Canvas/Bar", "CanvasGroup", {"alpha"}},
        {"/Canvas/Go", "Button", {"interactable", "onClick"}},
        {"/Canvas/Lifter", "Slider", {"value", "interactable"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.type);
        Json entry = StateDump::DescribeObject(At(c.path), "UiTest");
        // Points into entry, which therefore has to outlive the checks below. It stays null when
        // no component has the wanted type, and the assertion then ends the test before it is
        // used.
        const Json* fields = nullptr;
        for (const Json& component : entry["components"]) {
            if (component["type"] == c.type) fields = &component["fields"];
        }
        ASSERT_NE(fields, nullptr);
        for (const std::string& name : c.fields) EXPECT_TRUE(fields->contains(name)) << name;
    }
    Json bar = StateDump::DescribeObject(At("/Canvas/Bar"), "UiTest");
    // Index 1 is the first component given to Element, since another entry stands at index 0. The
    // authored 1.5 is dumped as 1.0 because the fill amount is limited to 1.
    EXPECT_EQ(bar["components"][1]["fields"]["fillAmount"], 1.0);
    // A field without a sprite is still present, with the value null.
    EXPECT_EQ(bar["components"][1]["fields"]["sprite"], nullptr);
    Json label = StateDump::DescribeObject(At("/Canvas/Label"), "UiTest");
    EXPECT_EQ(label["components"][1]["fields"]["text"], "6:0");
    EXPECT_EQ(label["components"][1]["fields"]["color"], Json::array({1, 1, 1, 1}));
}

}  // namespace
}  // namespace engine::uitest
