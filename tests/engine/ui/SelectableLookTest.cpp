/*
 * Checks which look a button takes and the tint and scale that follow from it. A scene with one
 * styled and one plain button is loaded, then a hover point, a focus query and finger events are
 * applied in turn and the static SelectableLook functions are asked again after each.
 */
#include "engine/ui/SelectableLook.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::uitest {
namespace {

class SelectableLookTest : public UiTest {
protected:
    ~SelectableLookTest() override {
        // The hover point and focus query are static and outlive the fixture. One query captures a
        // button by reference, so it is dropped here, before the base class takes down the engine
        // that owns the button.
        SelectableLook::SetHoverPoint(std::nullopt);
        SelectableLook::SetFocusQuery({});
    }
    void LoadButtons() {
        Json rect = Centered(0, 0, 200, 80);
        Json styled = Element("Styled", rect, Json::array({Comp("Image"), Comp("Button"), Comp("SelectableLook")}));
        Json plain = Element("Plain", Centered(0, -200, 200, 80), Json::array({Comp("Image"), Comp("Button")}));
        LoadObjects(Json::array({CanvasRoot("Canvas", 0, Json::array({styled, plain}))}));
    }
    Button& ButtonAt(const std::string& path) { return *At(path).GetComponent<Button>(); }
    const SelectableLook* LookAt(const std::string& path) { return At(path).GetComponent<SelectableLook>(); }
};

TEST_F(SelectableLookTest, StatesRankDisabledThenPressedThenFocusedThenHovered) {
    LoadButtons();
    Button& styled = ButtonAt("/Canvas/Styled");
    const SelectableLook* look = LookAt("/Canvas/Styled");
    const Vec2 middle{640, 360};
    using State = SelectableLook::State;
    EXPECT_EQ(SelectableLook::StateOf(styled), State::Normal);

    SelectableLook::SetHoverPoint(middle);
    EXPECT_EQ(SelectableLook::StateOf(styled), State::Hovered);
    SelectableLook::SetHoverPoint(Vec2{10, 10});
    EXPECT_EQ(SelectableLook::StateOf(styled), State::Normal);

    SelectableLook::SetFocusQuery([&](const Selectable& s) { return &s == &styled; });
    EXPECT_EQ(SelectableLook::StateOf(styled), State::Focused);
    EXPECT_FLOAT_EQ(SelectableLook::ScaleOf(styled, look), look->focusedScale);

    // The focus query still matches, so this shows a press outranking focus; disabling the button
    // below then outranks both while the finger is still down.
    Down(1, middle);
    EXPECT_EQ(SelectableLook::StateOf(styled), State::Pressed);
    EXPECT_FLOAT_EQ(SelectableLook::TintOf(styled, look).r, look->pressedColor.r);
    EXPECT_FLOAT_EQ(SelectableLook::ScaleOf(styled, look), look->pressedScale);

    styled.interactable = false;
    EXPECT_EQ(SelectableLook::StateOf(styled), State::Disabled);
    EXPECT_FLOAT_EQ(SelectableLook::TintOf(styled, look).a, look->disabledColor.a);
    EXPECT_FLOAT_EQ(SelectableLook::ScaleOf(styled, look), 1);
    Up(1, middle);
}

TEST_F(SelectableLookTest, AButtonWithoutALookStillAnswersAPress) {
    LoadButtons();
    Button& plain = ButtonAt("/Canvas/Plain");
    EXPECT_FLOAT_EQ(SelectableLook::ScaleOf(plain, nullptr), 1);
    // Plain sits 200 below the canvas centre and pointer y grows upwards: 360 - 200 = 160.
    Down(1, {640, 160});
    EXPECT_FLOAT_EQ(SelectableLook::ScaleOf(plain, nullptr), SelectableLook::kDefaultPressedScale);
    EXPECT_FLOAT_EQ(SelectableLook::TintOf(plain, nullptr).g, SelectableLook::kDefaultPressedShade);
    Up(1, {640, 160});
    EXPECT_FLOAT_EQ(SelectableLook::ScaleOf(plain, nullptr), 1);
}

}  // namespace
}  // namespace engine::uitest
