/*
 * Drives keyboard and controller navigation of UI panels, from the pure neighbour search on
 * rectangles up to whole scenes run frame by frame. The scene tests load a canvas, add a
 * UiNavigation system that lists the scene's panels, set keys or axes on the static Input, run
 * frames and then read the focus, the recorded pointer calls or the scroll position. A first
 * direction press shows the focus without moving it, which is why many tests begin with an extra
 * tap.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiNavigation.h"

namespace engine::uitest {
namespace {

// Two rows of three, 100 apart, and a wide one on top of the middle column.
const std::vector<UiRect> kGrid = {
    {0, 100, 50, 50}, {100, 100, 50, 50}, {200, 100, 50, 50},  // 0 1 2
    {0, 0, 50, 50},   {100, 0, 50, 50},   {200, 0, 50, 50},    // 3 4 5
    {60, 200, 130, 50},                                         // 6, above 1
};

// Y grows upwards in these rectangles. Control 6 spans x 60 to 190, so its centre is 125, the same
// as that of 1 and 4, and the three form one column: up from 6 wraps to 4. Down from 3 wraps to 0
// and not to the higher 6, which does not overlap the 0 to 50 of that column. No direction and an
// index past the end both give -1.
TEST(UiNavigationNeighbour, StepsToTheNearestThatWayAndWrapsAtTheEdge) {
    struct Case {
        std::size_t from;
        NavDirection direction;
        int expected;
    };
    const Case cases[] = {
        {0, NavDirection::Right, 1}, {1, NavDirection::Left, 0},  {0, NavDirection::Down, 3},
        {4, NavDirection::Up, 1},    {1, NavDirection::Up, 6},    {6, NavDirection::Down, 1},
        {3, NavDirection::Right, 4},
        // No control that way: round to the far end of the same row or column.
        {2, NavDirection::Right, 0}, {0, NavDirection::Left, 2},  {3, NavDirection::Down, 0},
        {5, NavDirection::Right, 3}, {6, NavDirection::Up, 4},    {4, NavDirection::Down, 6},
        {0, NavDirection::None, -1}, {9, NavDirection::Up, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiNavigation::NeighbourIndex(kGrid, c.from, c.direction), c.expected)
            << "from " << c.from << " direction " << static_cast<int>(c.direction);
    }
    // A lone control is not its own neighbour, so wrapping round gives -1 here too.
    EXPECT_EQ(UiNavigation::NeighbourIndex({{0, 0, 10, 10}}, 0, NavDirection::Up), -1);
}

// The probe on each control records the pointer hooks it receives, which lets a test tell a
// simulated press from a mere change of focus.
Json Control(const std::string& name, float x, float y, Json extra = Json::array()) {
    Json components = Json::array({Comp("Image"), Comp("UiTestPointerProbe")});
    for (auto& c : extra) components.push_back(std::move(c));
    return Element(name, Centered(x, y, 200, 60), components);
}

// A menu of a wide play button over three in a row, a slider, a locked button, and a modal
// dialog (closed at first) that covers the middle of the menu.
Json Menu() {
    Json menu = Element("Menu", Centered(0, 0, 1280, 720), Json::array(),
                        Json::array({Control("Play", 0, 150, Json::array({Comp("Button")})),
                                     Control("Rate", -300, 0, Json::array({Comp("Button")})),
                                     Control("Share", 0, 0, Json::array({Comp("Button")})),
                                     Control("Quit", 300, 0, Json::array({Comp("Button")})),
                                     Control("Volume", 0, -150, Json::array({Comp("Slider", {{"value", 0.5}})})),
                                     Control("Locked", 0, -280, Json::array({Comp("Button", {{"interactable", false}})}))}));
    Json dialog = Element("Dialog", Centered(0, 0, 700, 300), Json::array({Comp("Image")}),
                          Json::array({Control("Yes", -150, 0, Json::array({Comp("Button")})),
                                       Control("No", 150, 0, Json::array({Comp("Button")}))}));
    dialog["active"] = false;
    return Json::array({CanvasRoot("Canvas", 0, Json::array({menu, dialog}))});
}

// Frames and key taps for the suites below; the input state is cleared after each case.
class NavigationFixture : public UiTest {
public:
    // Input is static, so a key left down by one test would otherwise still be held in the next.
    ~NavigationFixture() override { Input::Reset(); }

    // The input frame advances after the engine's, so what a test sets before calling this is
    // still fresh when the engine runs.
    void Frame() {
        engine.Frame(1.0 / 60);
        Input::BeginFrame();
    }
    // A key (or controller button) pressed for one frame and let go the next.
    void Tap(const std::string& key) {
        // Directions act in the first of the two frames, while a submit key clicks in the second,
        // on release. After a tap both have taken effect.
        Input::SetKey(key, true);
        Frame();
        Input::SetKey(key, false);
        Frame();
    }

    // Owned by the engine. Derived fixtures set it once they have added the system; the text
    // scrolling test leaves it null and asks the engine instead.
    UiNavigation* navigation = nullptr;
};

class UiNavigationTest : public NavigationFixture {
public:
    UiNavigationTest() {
        LoadObjects(Menu());
        // The screen is keyed by "UiTest", the scene name that LoadObjects writes. Each panel
        // gives its path, the control that takes the focus first and, last, the control that a
        // back key clicks. Opening the dialog does not hide the menu, so both panels can be active
        // at once; the dialog is listed first and is expected to hold the focus then.
        std::vector<NavigationScreen> screens{{"UiTest", {
            {"/Canvas/Dialog", {"/Canvas/Dialog/No"}, {}, "/Canvas/Dialog/No"},
            {"/Canvas/Menu", {"/Canvas/Menu/Play"}, {}, "/Canvas/Menu/Quit"},
        }}};
        engine.AddSystem(std::make_unique<UiNavigation>(std::move(screens)));
        navigation = engine.GetSystem<UiNavigation>();
        ButtonAt("/Canvas/Menu/Quit").onClick.AddListener([this] { At("/Canvas/Dialog").SetActive(true); });
        ButtonAt("/Canvas/Dialog/No").onClick.AddListener([this] { At("/Canvas/Dialog").SetActive(false); });
        // Lets the navigation choose its first focus before a test body starts.
        Frame();
    }
    engine::Button& ButtonAt(const std::string& path) { return *At(path).GetComponent<engine::Button>(); }
    // Gives an empty string when nothing has the focus, so a test can compare paths without a null
    // check.
    std::string Focused() const {
        const Selectable* focus = navigation->focused();
        return focus ? focus->gameObject().Path() : "";
    }
    std::vector<std::string>& Calls(const std::string& path) { return At(path).GetComponent<PointerProbe>()->calls; }
};

TEST_F(UiNavigationTest, FocusStartsOnTheMainActionAndMovesByKeysAndController) {
    EXPECT_EQ(Focused(), "/Canvas/Menu/Play");
    EXPECT_FALSE(navigation->focusShown());
    struct Step {
        const char* key;
        const char* focused;
    };
    // Each step starts from where the one before ended. S goes from Rate at x -300 to Volume at x
    // 0: nothing lies below Rate in its own column, so a lower control to the side is taken.
    // Locked is below Volume but not interactable, so the next step wraps to Play at the top.
    const Step steps[] = {
        {"Down", "/Canvas/Menu/Play"},  // the first press only shows the focus
        {"Down", "/Canvas/Menu/Share"},
        {"D", "/Canvas/Menu/Quit"},
        {"Gamepad dpright", "/Canvas/Menu/Rate"},  // wraps round the row
        {"S", "/Canvas/Menu/Volume"},
        {"Down", "/Canvas/Menu/Play"},  // the locked button is passed over; the column wraps
        {"Up", "/Canvas/Menu/Volume"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        Tap(step.key);
        EXPECT_EQ(Focused(), step.focused);
        EXPECT_TRUE(navigation->focusShown());
    }
    EXPECT_TRUE(At("/Canvas/Menu/Volume").GetComponent<Slider>()->isFocused());
    EXPECT_FALSE(ButtonAt("/Canvas/Menu/Play").isFocused());
}

TEST_F(UiNavigationTest, FocusFollowsTheMainActionUntilThePlayerMovesIt) {
    auto& play = ButtonAt("/Canvas/Menu/Play");
    // While the focus is hidden and unmoved it is chosen again as controls change: it leaves Play
    // when that is disabled and returns once it is usable. After the player has stepped to Share,
    // the same off and on of Play must not pull it back.
    play.interactable = false;  // not usable yet, as while a menu flies in
    Frame();
    EXPECT_EQ(Focused(), "/Canvas/Menu/Rate") << "the control nearest the top left stands in";
    play.interactable = true;
    Frame();
    EXPECT_EQ(Focused(), "/Canvas/Menu/Play");
    Tap("Down");  // shows the focus only
    EXPECT_EQ(Focused(), "/Canvas/Menu/Play");
    Tap("Down");
    ASSERT_EQ(Focused(), "/Canvas/Menu/Share");
    play.interactable = false;
    Frame();
    play.interactable = true;
    Frame();
    EXPECT_EQ(Focused(), "/Canvas/Menu/Share") << "the player's choice stays";
}

TEST_F(UiNavigationTest, HeldDirectionAndStickRepeatAfterADelay) {
    Tap("Down");  // shown
    Input::SetAxis("Gamepad lefty", 0.9f);  // down
    Frame();
    EXPECT_EQ(Focused(), "/Canvas/Menu/Share");
    // The stick goes back to the centre for a frame so that the next push counts as a new one and
    // not as a held direction.
    Input::SetAxis("Gamepad lefty", 0);
    Frame();
    Input::SetAxis("Gamepad leftx", 0.9f);
    Frame();
    EXPECT_EQ(Focused(), "/Canvas/Menu/Quit");
    EXPECT_EQ(Input::GetAxis("Gamepad leftx"), 0) << "the stick is the navigation's until it comes back";
    // The first repeat must come more than 20 and at most 30 frames after the push, that is
    // between a third and half a second. The row has three controls and wraps, so one repeat leads
    // from Quit to Rate; a second would already have reached Share.
    for (int i = 0; i < 20; ++i) Frame();  // a third of a second: still waiting
    EXPECT_EQ(Focused(), "/Canvas/Menu/Quit");
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Focused(), "/Canvas/Menu/Rate");
    Input::SetAxis("Gamepad leftx", 0);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetRawAxis("Gamepad leftx"), 0);
}

TEST_F(UiNavigationTest, SubmitPressesLikeAFingerAndTheKeyIsNotSeenByOthers) {
    int clicks = 0;
    ButtonAt("/Canvas/Menu/Play").onClick.AddListener([&clicks] { ++clicks; });
    // No direction has been pressed yet, so this also shows that submit works on a focus that is
    // not shown.
    Input::SetKey("Return", true);
    Frame();
    EXPECT_EQ(Calls("/Canvas/Menu/Play"), std::vector<std::string>{"down"});
    EXPECT_TRUE(ButtonAt("/Canvas/Menu/Play").isPressed());
    EXPECT_FALSE(Input::GetKey("Return")) << "claimed by the navigation";
    // Holding the key for another frame neither clicks nor sends a second press; the click waits
    // for the release.
    Frame();
    EXPECT_EQ(clicks, 0);
    Input::SetKey("Return", false);
    Frame();
    EXPECT_EQ(Calls("/Canvas/Menu/Play"), (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(clicks, 1);
    Tap("Gamepad a");
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiNavigationTest, BackOpensAndClosesTheDialogAndTheFocusStaysInsideIt) {
    Tap("Escape");  // back on the menu: the quit button's click opens the dialog
    ASSERT_TRUE(At("/Canvas/Dialog").activeInHierarchy());
    // The dialog was opened by a click during the tap; one more frame lets the navigation move its
    // focus into the new panel.
    Frame();
    EXPECT_EQ(Focused(), "/Canvas/Dialog/No");
    // Menu controls such as Share are still active behind the dialog, so leaving its two buttons
    // in any of these directions would be caught.
    for (const char* key : {"Left", "Left", "Down", "Up"}) {
        Tap(key);
        EXPECT_TRUE(Focused() == "/Canvas/Dialog/Yes" || Focused() == "/Canvas/Dialog/No") << key << ": " << Focused();
    }
    // The back key clicks the dialog's No button, whose listener closes the dialog. The focus then
    // returns to Play, which had it before, and not to Quit, which the first back key clicked.
    Tap("Gamepad b");
    EXPECT_FALSE(At("/Canvas/Dialog").activeInHierarchy());
    Frame();
    EXPECT_EQ(Focused(), "/Canvas/Menu/Play") << "the menu's own focus, where it was left";
    // The message after the check is evaluated on failure alone, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(UiNavigationTest, FocusedSliderTakesLeftAndRight) {
    auto* volume = At("/Canvas/Menu/Volume").GetComponent<Slider>();
    for (const char* key : {"Down", "Down", "Down"}) Tap(key);  // shown, Share, Volume
    ASSERT_EQ(Focused(), "/Canvas/Menu/Volume");
    // Each press moves the value by 0.1: 0.5 to 0.6, then A and Left take it to 0.5 and 0.4. Left
    // and right belong to the slider while it is focused, so the focus stays put.
    Tap("Right");
    EXPECT_NEAR(volume->value(), 0.6f, 1e-5);
    Tap("A");
    Tap("Left");
    EXPECT_NEAR(volume->value(), 0.4f, 1e-5);
    EXPECT_EQ(Focused(), "/Canvas/Menu/Volume");
    Tap("Return");  // a slider has nothing to press
    // Empty also means that the value changes above were made without simulated pointer events.
    EXPECT_TRUE(Calls("/Canvas/Menu/Volume").empty());
}

TEST_F(UiNavigationTest, PointerHidesTheFocusAndTheNextDirectionShowsItWhereItWas) {
    Tap("Down");
    Tap("Down");
    ASSERT_TRUE(navigation->focusShown());
    // The finger presses Rate while the focus is on Share. The focus is hidden but not moved to
    // the pressed control, so the next direction brings it back on Share without a step to Quit.
    Vec2 rate = CenterOf("/Canvas/Menu/Rate");
    Down(1, rate);
    Up(1, rate);
    Frame();
    EXPECT_FALSE(navigation->focusShown());
    EXPECT_FALSE(At("/Canvas/Menu/Share").GetComponent<engine::Button>()->isFocused());
    Tap("Right");
    EXPECT_TRUE(navigation->focusShown());
    EXPECT_EQ(Focused(), "/Canvas/Menu/Share");
}

TEST_F(UiNavigationTest, WithNoPanelOpenTheKeysStayWithTheGame) {
    At("/Canvas/Menu").SetActive(false);
    Frame();
    EXPECT_EQ(Focused(), "");
    // Both keys stay down for the rest of the test, across the reopening of the menu.
    Input::SetKey("Up", true);
    Input::SetKey("Escape", true);
    Frame();
    EXPECT_TRUE(Input::GetKey("Up"));
    EXPECT_TRUE(Input::GetKey("Escape"));
    // A direction held when a panel opens (driving into the end of a level) moves nothing.
    At("/Canvas/Menu").SetActive(true);
    // A full second is well past the repeat delay. Had the held Up counted, the focus would have
    // wrapped to Volume; had Escape counted, Quit would have opened the dialog and the focus would
    // be in there.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(Focused(), "/Canvas/Menu/Play");
    EXPECT_TRUE(navigation->focusShown()) << "keys were used, so the focus shows";
}

}  // namespace
}  // namespace engine::uitest

namespace engine::uitest {
namespace {

// A 600 wide scroll view over a row of six 300 apart: two show at first.
class UiNavigationScrollTest : public NavigationFixture {
public:
    // The content is 1800 wide and centred at 600, so its left edge is at 600 - 900 = -300, level
    // with the left edge of the view. Item0 then lies at 600 - 750 = -150 and Item1 at 150, both
    // inside the view's -300 to 300, while Item2 at 450 is outside.
    UiNavigationScrollTest() {
        Json items = Json::array();
        for (int i = 0; i < 6; ++i) {
            items.push_back(Element("Item" + std::to_string(i), Centered(-750.0f + 300.0f * static_cast<float>(i), 0, 200, 150),
                                    Json::array({Comp("Image"), Comp("Button")})));
        }
        Json content = Element("Content", Centered(600, 0, 1800, 200), Json::array(), items);
        Json list = Element("List", Centered(0, 0, 600, 200),
                            Json::array({Comp("Image"), Comp("RectMask2D"),
                                         Comp("ScrollRect", {{"content", "/Canvas/List/Content"}})}),
                            Json::array({content}));
        LoadObjects(Json::array({CanvasRoot("Canvas", 0, Json::array({list}))}));
        engine.AddSystem(std::make_unique<UiNavigation>(std::vector<NavigationScreen>{
            {"UiTest", {{"/Canvas/List", {"/Canvas/List/Content/Item0"}, {}, ""}}}}));
        navigation = engine.GetSystem<UiNavigation>();
        Frame();
    }
};

TEST_F(UiNavigationScrollTest, FocusScrollsTheViewToWhatItReachesOnceShown) {
    auto& scroll = *At("/Canvas/List").GetComponent<ScrollRect>();
    const UiRect view = RectTransform::CanvasRect(At("/Canvas/List"));
    // The item is measured anew on each call because scrolling moves it, while the view stays
    // still and is measured once. The small margin absorbs float rounding.
    auto inView = [&](const std::string& path) {
        const UiRect item = RectTransform::CanvasRect(At(path));
        return item.x >= view.x - 1e-3f && item.x + item.width <= view.x + view.width + 1e-3f;
    };
    Tap("Right");  // shows the focus on Item0
    Tap("Right");
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0) << "Item1 is in sight already";
    for (int i = 2; i < 6; ++i) {
        Tap("Right");
        const std::string path = "/Canvas/List/Content/Item" + std::to_string(i);
        ASSERT_EQ(&navigation->focused()->gameObject(), &At(path));
        EXPECT_TRUE(inView(path)) << path;
    }
    // Item5 ends at 1350 + 100 = 1450, so the content must move at least 1150 of its 1200 range to
    // show it, a position of about 0.96.
    EXPECT_GT(scroll.horizontalNormalizedPosition(), 0.9f);
    Tap("Right");  // round to the first, at the start of the row
    EXPECT_EQ(&navigation->focused()->gameObject(), &At("/Canvas/List/Content/Item0"));
    EXPECT_TRUE(inView("/Canvas/List/Content/Item0"));
}

TEST_F(UiNavigationScrollTest, HiddenFocusLeavesTheViewWhereTheScreenPutIt) {
    auto& scroll = *At("/Canvas/List").GetComponent<ScrollRect>();
    scroll.SetHorizontalNormalizedPosition(1);  // the screen shows its last page
    Frame();
    EXPECT_EQ(&navigation->focused()->gameObject(), &At("/Canvas/List/Content/Item0"));
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 1);
    // This tap shows the focus on Item0 without stepping, since a step left would wrap to Item5
    // and keep the view near the end. Item0 starts at -250, so it is fully in view for a scroll of
    // at most 50 of 1200, about 0.04.
    Tap("Left");  // shown now: the view comes to the focus
    EXPECT_LT(scroll.horizontalNormalizedPosition(), 0.1f);
}

class UiNavigationTextTest : public NavigationFixture {};

TEST_F(UiNavigationTextTest, APanelWithOneControlScrollsItsTextByTheKeys) {
    Json text = Element("Content", Centered(0, 0, 500, 1200));
    Json view = Element("View", Centered(0, 50, 500, 200),
                        Json::array({Comp("Image"), Comp("RectMask2D"),
                                     Comp("ScrollRect", {{"content", "/Canvas/Privacy/View/Content"},
                                                         {"horizontal", false}, {"vertical", true}})}),
                        Json::array({text}));
    Json close = Element("Close", Centered(0, -120, 200, 40), Json::array({Comp("Image"), Comp("Button")}));
    LoadObjects(Json::array({CanvasRoot("Canvas", 0, Json::array({Element("Privacy", Centered(0, 0, 600, 320),
                                                                            Json::array({Comp("Image")}),
                                                                            Json::array({view, close}))}))}));
    engine.AddSystem(std::make_unique<UiNavigation>(std::vector<NavigationScreen>{
        {"UiTest", {{"/Canvas/Privacy", {"/Canvas/Privacy/Close"}, {}, "/Canvas/Privacy/Close"}}}}));
    auto& scroll = *At("/Canvas/Privacy/View").GetComponent<ScrollRect>();
    // No frame has run since the navigation was added, so the tap that follows must both find
    // Close and show it, and must not scroll yet.
    scroll.SetVerticalNormalizedPosition(1);  // the top of the text
    Tap("Down");  // shows the focus on Close
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
    // Close is the panel's one control, so a direction has no neighbour to go to and scrolls the
    // text instead, by 0.1 a press. Position 1 is the top, so two presses down give 0.8 and one up
    // gives 0.9, with the focus still on Close.
    Tap("Down");
    Tap("Down");
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.8f, 1e-4);
    Tap("Up");
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.9f, 1e-4);
    EXPECT_EQ(&engine.GetSystem<UiNavigation>()->focused()->gameObject(), &At("/Canvas/Privacy/Close"));
}

}  // namespace
}  // namespace engine::uitest
