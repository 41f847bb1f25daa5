/*
 * Drives on-screen controls through key and axis bindings and checks that they react as they do to
 * a finger. A test loads a small HUD, changes the shared Input state, runs one engine frame so
 * that the bindings act on it, and then reads the calls noted by a control's probe or the slider's
 * value. Pointer events are also delivered directly, to compare several fingers and a mouse drag.
 * The last test covers which JSON bindings are accepted.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/ControlBindings.h"
#include "engine/input/Input.h"
#include "engine/platform/WindowSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFixture.h"

namespace engine::uitest {
namespace {

// Two hold controls and a lifter slider, like the gameplay HUD: the pedals and the steering
// buttons are plain pressable images, the slider is 400 wide at the right.
Json Hud(float gasScale) {
    // A scale of 0 leaves the pedal in the scene but with no area, which is how a test hides it
    // without removing the object its binding names.
    Json gas = Element("Gas", Centered(-400, -200, 120, 120), Json::array({Comp("Image"), Comp("UiTestPointerProbe")}));
    gas["scale"] = {gasScale, gasScale, 1};
    return Json::array({CanvasRoot(
                     "Canvas", 0,
                     Json::array({gas,
                                  Element("Left", Centered(400, -200, 120, 120),
                                          Json::array({Comp("Image"), Comp("UiTestPointerProbe")})),
                                  Element("LifterSlider", Centered(0, 0, 400, 40),
                                          Json::array({Comp("Image"), Comp("Slider", {{"value", 0.5}})}))}))});
}

class ControlBindingsTest : public UiTest {
public:
    // The HUD is loaded before the bindings are added. W and Up appear in two bindings, one for
    // the pedal and one for the slider, so which control answers depends on what is showing.
    void Load(float gasScale = 1) {
        LoadObjects(Hud(gasScale));
        using Action = ControlBinding::Action;
        engine.AddSystem(std::make_unique<ControlBindings>(std::vector<ControlBinding>{
            {{"W", "Up"}, "Gamepad triggerright", 0.2f, {"Gas"}, Action::Hold, 1},
            {{"A"}, "Gamepad leftx", -0.3f, {"Left"}, Action::Hold, 1},
            {{"W", "Up"}, "", 1, {"LifterSlider"}, Action::Slider, 0.9f},
        }));
    }
    // The list grows over the whole test and is returned by reference. The name must belong to an
    // object with a probe, since neither lookup is checked for null; LifterSlider has none.
    std::vector<std::string>& Calls(const char* name) {
        return GameObject::Find(name)->GetComponent<PointerProbe>()->calls;
    }
    // The frame runs first so that the bindings see the key changes just made; BeginFrame then
    // ends the "went down" and "went up" marks before the next step.
    void Frame() {
        engine.Frame(1.0 / 60);
        Input::BeginFrame();
    }
    // Input is shared by the whole program, so a key left down here would still be held in the
    // next test.
    ~ControlBindingsTest() override { Input::Reset(); }
};

TEST_F(ControlBindingsTest, KeysAndAxesHoldTheControlsLikeFingers) {
    Load();
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> gas, left;
    };
    // The lists are totals since Load, not what one step adds. The stick's threshold is -0.3, so
    // -0.8 presses and -0.1 lets go; the trigger's is 0.2, so 1 presses. A release gives "up" and
    // then "click", as lifting a finger over the control would.
    const Step steps[] = {
        {"W down presses gas", [] { Input::SetKey("W", true); }, {"down"}, {}},
        {"stick left presses left", [] { Input::SetAxis("Gamepad leftx", -0.8f); }, {"down"}, {"down"}},
        {"W up releases gas only", [] { Input::SetKey("W", false); }, {"down", "up", "click"}, {"down"}},
        {"stick back releases left", [] { Input::SetAxis("Gamepad leftx", -0.1f); }, {"down", "up", "click"}, {"down", "up", "click"}},
        {"trigger presses gas", [] { Input::SetAxis("Gamepad triggerright", 1); }, {"down", "up", "click", "down"}, {"down", "up", "click"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Frame();
        EXPECT_EQ(Calls("Gas"), step.gas);
        EXPECT_EQ(Calls("Left"), step.left);
    }
    // The last stick value is too weak to hold the control, yet it still reads through the
    // "Horizontal" axis.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.1f);
}

TEST_F(ControlBindingsTest, UpKeyWorksTheLifterSliderWhenThePedalIsHidden) {
    Load(0);  // the gas pedal shrunk away, as in lifter mode
    auto* slider = GameObject::Find("LifterSlider")->GetComponent<Slider>();
    Input::SetKey("Up", true);
    Frame();
    EXPECT_TRUE(Calls("Gas").empty());
    // The slider starts at 0.5 and reaches the binding's value of 0.9 within this one frame.
    EXPECT_NEAR(slider->value(), 0.9f, 1e-4);
    EXPECT_TRUE(slider->isPressed());
    Input::SetKey("Up", false);
    Frame();
    EXPECT_FALSE(slider->isPressed());
}

TEST_F(ControlBindingsTest, TwoFingersHoldTwoControlsAtOnceAndAMouseDragMovesASlider) {
    Load();
    // Asks the layout for the point to press, so the test does not repeat the HUD's positions.
    auto center = [](const char* name) { return RectTransform::CanvasRect(*GameObject::Find(name)).Center(); };
    events->Deliver({PointerAction::Kind::Down, 1, center("Gas")});
    events->Deliver({PointerAction::Kind::Down, 2, center("Left")});
    EXPECT_EQ(Calls("Gas"), std::vector<std::string>{"down"});
    EXPECT_EQ(Calls("Left"), std::vector<std::string>{"down"});
    events->Deliver({PointerAction::Kind::Up, 2, center("Left")});
    EXPECT_EQ(Calls("Gas"), std::vector<std::string>{"down"}) << "lifting one finger keeps the other";

    auto* slider = GameObject::Find("LifterSlider")->GetComponent<Slider>();
    // The mouse is pointer 0; a window point maps onto the 1280x720 canvas at any window size.
    Vec2 start = WindowSystem::ToCanvas(640, 360, 320, 180);
    // In a 640x360 window the point (320, 180) is doubled on both axes: 320 * 1280 / 640 = 640 and
    // 180 * 720 / 360 = 360, the canvas centre, where the slider lies.
    EXPECT_EQ(start, (Vec2{640, 360}));
    events->Deliver({PointerAction::Kind::Down, 0, start});
    events->Deliver({PointerAction::Kind::Move, 0, start + Vec2{40, 0}});
    // Moves are measured from where the press began, not added up: 100 of the slider's 400 units
    // is 0.25, and 0.5 + 0.25 = 0.75. Adding the earlier 40 as well would give 0.85.
    events->Deliver({PointerAction::Kind::Move, 0, start + Vec2{100, 0}});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3);
    events->Deliver({PointerAction::Kind::Up, 0, start + Vec2{100, 0}});
}

TEST(ControlBindingsJson, BadBindingsAreRefused) {
    // In order: not an array, no targets, keys as a bare string, an unknown action, and a
    // threshold of 0. The accepted binding below shows that the axis and the threshold may be left
    // out.
    const Json cases[] = {
        Json::object(),
        Json::array({{{"keys", {"W"}}}}),
        Json::array({{{"keys", "W"}, {"targets", {"Gas"}}}}),
        Json::array({{{"targets", {"Gas"}}, {"action", "Wiggle"}}}),
        Json::array({{{"targets", {"Gas"}}, {"threshold", 0}}}),
    };
    for (const Json& c : cases) EXPECT_THROW(ControlBindings::FromJson(c), std::runtime_error) << c.dump();
    auto ok = ControlBindings::FromJson(Json::array({{{"keys", {"C"}}, {"targets", {"Cam"}}, {"action", "Tap"}}}));
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0].action, ControlBinding::Action::Tap);
}

}  // namespace
}  // namespace engine::uitest
