/*
 * Checks which element a point hits and which handler calls a sequence of pointer actions causes.
 * The hit scene has overlapping elements on two canvases, while the probe scene has components
 * that record their calls by name in order. Down, MoveTo, Up and Deliver act at once, whereas
 * Queue waits for the next engine frame. Coordinates are canvas units on a 1280 by 720 screen with
 * y pointing up, and the fixed points in the tables depend on the element positions in the
 * loaders.
 */
#include "engine/ui/EventSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EventSystemTest : public UiTest {
protected:
    // Two canvases; the front one comes first in the file but has the higher order.
    void LoadHitScene() {
        // Under Back, Panel fills the whole canvas, so whenever another element is hidden or
        // clipped the hit falls through to it and not to nothing. A and B overlap from x 990 to
        // 1140. Item is 600 wide under a mask only 200 wide, so it reaches 200 past the mask on
        // each side.
        Json image = Json::array({Comp("Image")});
        Json stretched = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
        LoadObjects(Json::array({
            CanvasRoot("Front", 5, Json::array({Element("Popup", Centered(0, 0, 200, 200), image)})),
            CanvasRoot("Back", 0,
                       Json::array({
                           Element("Panel", stretched, image),
                           Element("Left", Centered(-400, 0, 200, 200), image,
                                   Json::array({Element("LeftChild", Centered(0, 0, 100, 100), image)})),
                           Element("A", Centered(400, 0, 200, 200), image),
                           Element("B", Centered(450, 0, 200, 200), image),
                           Element("Viewport", Centered(0, -250, 200, 100), Json::array({Comp("RectMask2D")}),
                                   Json::array({Element("Item", Centered(0, 0, 600, 100), image)})),
                       })),
        }));
    }

    // A probe that handles every pointer hook, an element without handlers, and a probe
    // under a disabled probe under a third probe.
    void LoadProbeScene() {
        Json probe = Json::array({Comp("Image"), Comp("UiTestPointerProbe")});
        // Written out by hand to carry the enabled flag, so the probe exists on the object but
        // must be passed over when a handler is looked for.
        Json disabledProbe = Json::array({Comp("Image"), {{"type", "UiTestPointerProbe"}, {"enabled", false}}});
        LoadObjects(Json::array({CanvasRoot(
            "Canvas", 0,
            Json::array({
                Element("Probe", Centered(0, 0, 200, 200), probe),
                Element("Other", Centered(-440, 240, 100, 100), Json::array({Comp("Image")})),
                Element("Outer", Centered(400, 0, 200, 200), probe,
                        Json::array({Element("Middle", Centered(0, 0, 100, 100), disabledProbe,
                                             Json::array({Element("Inner", Centered(0, 0, 50, 50),
                                                                  Json::array({Comp("Image")}))}))})),
            }))}));
    }

    // Returns the probe's own list and not a copy. The object at the path must carry a probe,
    // disabled or not, since the pointer isn't checked.
    std::vector<std::string>& Calls(const std::string& path) { return At(path).GetComponent<PointerProbe>()->calls; }
};

// One change to the freshly loaded hit scene and the point to test afterwards.
struct HitCase {
    const char* name;
    std::function<void(EventSystemTest&)> change;
    Vec2 point;
    const char* expected;  // path of the topmost hit, "" for none
};

// Stands in for an empty change, because the loop calls change without testing it.
void Nothing(EventSystemTest&) {}

TEST_F(EventSystemTest, RaycastFindsTheTopmostElementThatTakesHits) {
    // The points are fixed numbers from the layout. Left covers x 140 to 340 and its child 190 to
    // 290, so (150, 270) hits only the parent. The mask covers x 540 to 740, so (400, 110) lies on
    // Item but outside the mask and goes to Panel.
    const HitCase cases[] = {
        {"higher sorting order wins over file order", Nothing, {640, 360}, "/Front/Popup"},
        {"a child draws over its parent", Nothing, {240, 360}, "/Back/Left/LeftChild"},
        {"the parent takes hits outside its child", Nothing, {150, 270}, "/Back/Left"},
        {"a later sibling is on top", Nothing, {1000, 360}, "/Back/B"},
        {"the earlier sibling where they do not overlap", Nothing, {950, 360}, "/Back/A"},
        {"scale 0 on one axis is never hit",
         [](EventSystemTest& t) { t.At("/Front/Popup").transform().SetLocalScale({0, 1, 1}); }, {640, 360},
         "/Back/Panel"},
        {"a zero-scaled parent hides its children",
         [](EventSystemTest& t) { t.At("/Back/Left").transform().SetLocalScale({1, 0, 1}); }, {240, 360},
         "/Back/Panel"},
        {"an inactive element is never hit", [](EventSystemTest& t) { t.At("/Front/Popup").SetActive(false); },
         {640, 360}, "/Back/Panel"},
        {"a disabled graphic is never hit",
         [](EventSystemTest& t) { t.At("/Front/Popup").GetComponent<Image>()->SetEnabled(false); }, {640, 360},
         "/Back/Panel"},
        {"a disabled canvas takes no hits",
         [](EventSystemTest& t) { t.At("/Front").GetComponent<Canvas>()->SetEnabled(false); }, {640, 360},
         "/Back/Panel"},
        {"raycastTarget false lets hits through",
         [](EventSystemTest& t) { t.At("/Back/Left/LeftChild").GetComponent<Image>()->raycastTarget = false; },
         {240, 360}, "/Back/Left"},
        {"a group that does not block raycasts hides its subtree",
         [](EventSystemTest& t) { t.At("/Back/Left").AddComponent<CanvasGroup>().blocksRaycasts = false; },
         {240, 360}, "/Back/Panel"},
        {"a disabled group has no effect",
         [](EventSystemTest& t) {
             // blocksRaycasts is cleared first, so that disabling the group is the one thing that
             // can bring the hit back to the child.
             auto& group = t.At("/Back/Left").AddComponent<CanvasGroup>();
             group.blocksRaycasts = false;
             group.SetEnabled(false);
         },
         {240, 360}, "/Back/Left/LeftChild"},
        {"a mask keeps hits inside its rect", Nothing, {640, 110}, "/Back/Viewport/Item"},
        {"a mask clips hits outside its rect", Nothing, {400, 110}, "/Back/Panel"},
        {"outside every element", Nothing, {-10, -10}, ""},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading undoes the previous case's change, such as a zero scale or an added group.
        LoadHitScene();
        c.change(*this);
        EXPECT_EQ(HitPath(c.point), c.expected);
    }
}

TEST_F(EventSystemTest, PointerSequencesGiveTheExpectedHooks) {
    struct Step {
        PointerAction::Kind kind;
        Vec2 offset;  // from the probe's centre
    };
    using K = PointerAction::Kind;
    // The offset from Probe's centre to Other's, (-440, 240). It must follow if either element is
    // moved in LoadProbeScene.
    const Vec2 toOther = Vec2(200, 600) - Vec2(640, 360);
    // The order of the names matters: begin comes right before the first drag, and a release gives
    // up, then click, then end. A drag keeps going to the pressed probe even outside its rect. It
    // still ends in a click if the release is over the probe, as the probe handles both press and
    // drag. An Up at a new position counts as a move first, so a release 30 away gives begin and
    // drag before up.
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    } cases[] = {
        {"tap", {{K::Down, {0, 0}}, {K::Up, {0, 0}}}, {"down", "up", "click"}},
        {"a jiggle under the drag threshold is still a tap",
         {{K::Down, {0, 0}}, {K::Move, {4, 0}}, {K::Up, {4, 0}}},
         {"down", "up", "click"}},
        {"a drag over the same element",
         {{K::Down, {0, 0}}, {K::Move, {20, 0}}, {K::Move, {40, 0}}, {K::Up, {40, 0}}},
         {"down", "begin", "drag", "drag", "up", "click", "end"}},
        {"a release away from the element is no click",
         {{K::Down, {0, 0}}, {K::Move, toOther}, {K::Up, toOther}},
         {"down", "begin", "drag", "up", "end"}},
        {"a release that moves first drags there",
         {{K::Down, {0, 0}}, {K::Up, {30, 0}}},
         {"down", "begin", "drag", "up", "click", "end"}},
        {"a press elsewhere released over the element", {{K::Down, toOther}, {K::Up, {0, 0}}}, {}},
        {"a move without a press", {{K::Move, {0, 0}}, {K::Move, {30, 0}}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadProbeScene();
        Vec2 center = CenterOf("/Canvas/Probe");
        // Deliver takes effect at once, so the calls can be read without running a frame.
        for (const Step& step : c.steps) events->Deliver({step.kind, 0, center + step.offset});
        EXPECT_EQ(Calls("/Canvas/Probe"), c.expected);
        // Holds for the cases without a press as well: moves alone must not leave the pointer
        // marked as down.
        EXPECT_FALSE(events->IsPointerDown(0));
    }
}

TEST_F(EventSystemTest, EventsGoToTheNearestActiveAndEnabledHandler) {
    LoadProbeScene();
    Vec2 inner = CenterOf("/Canvas/Outer/Middle/Inner");
    Down(0, inner);
    // The raw press is the element that was hit, while pointerPress is the object that handles it.
    // Inner has no handler and Middle's is disabled, so the search upwards ends at Outer.
    EXPECT_EQ(events->PointerData(0)->rawPointerPress.Get(), &At("/Canvas/Outer/Middle/Inner"));
    EXPECT_EQ(events->PointerData(0)->pointerPress.Get(), &At("/Canvas/Outer"));
    Up(0, inner);
    EXPECT_THAT(Calls("/Canvas/Outer/Middle"), IsEmpty());
    EXPECT_THAT(Calls("/Canvas/Outer"), ElementsAre("down", "up", "click"));
}

TEST_F(EventSystemTest, QueuedActionsArriveInTheNextInputPhase) {
    LoadProbeScene();
    Vec2 center = CenterOf("/Canvas/Probe");
    events->Queue({PointerAction::Kind::Down, 0, center});
    events->Queue({PointerAction::Kind::Up, 0, center});
    // Queue by itself must call nothing; the calls come only once a frame has run.
    EXPECT_THAT(Calls("/Canvas/Probe"), IsEmpty());
    engine.Frame(1.0 / 60);
    EXPECT_THAT(Calls("/Canvas/Probe"), ElementsAre("down", "up", "click"));
    // A second frame must not repeat the actions, so the queue has to be emptied when it is
    // delivered.
    engine.Frame(1.0 / 60);
    EXPECT_THAT(Calls("/Canvas/Probe"), ElementsAre("down", "up", "click"));
}

TEST_F(EventSystemTest, TwoFingersKeepTheirOwnPressAndDrag) {
    LoadProbeScene();
    Vec2 probe = CenterOf("/Canvas/Probe");
    Vec2 outer = CenterOf("/Canvas/Outer");
    // Both fingers are down at once and only finger 0 moves, so a state shared between pointers
    // would show as a wrong press target or as finger 1 dragging.
    Down(0, probe);
    Down(1, outer);
    MoveTo(0, probe + Vec2(30, 0));
    EXPECT_EQ(events->PointerData(0)->pointerPress.Get(), &At("/Canvas/Probe"));
    EXPECT_EQ(events->PointerData(1)->pointerPress.Get(), &At("/Canvas/Outer"));
    EXPECT_TRUE(events->PointerData(0)->dragging);
    EXPECT_FALSE(events->PointerData(1)->dragging);
    // Lifting finger 1 gives it a plain tap and must not end the drag of finger 0, which gets its
    // own up, click and end later.
    Up(1, outer);
    EXPECT_THAT(Calls("/Canvas/Outer"), ElementsAre("down", "up", "click"));
    EXPECT_TRUE(events->IsPointerDown(0));
    Up(0, probe + Vec2(30, 0));
    EXPECT_THAT(Calls("/Canvas/Probe"), ElementsAre("down", "begin", "drag", "up", "click", "end"));
}

TEST_F(EventSystemTest, AThrowingHandlerLogsOneLineAndTheOtherFingerCarriesOn) {
    LoadProbeScene();
    // The probe records the call before it throws, so "down" still appears in its list below.
    At("/Canvas/Probe").GetComponent<PointerProbe>()->throwOnDown = true;
    // Other has only an image when loaded, so a button is added to give the second finger
    // something to click.
    auto& button = At("/Canvas/Other").AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Vec2 probe = CenterOf("/Canvas/Probe");
    Vec2 other = CenterOf("/Canvas/Other");

    Down(0, probe);
    Down(1, other);
    // An assertion and not an expectation, because the next lines read errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("OnPointerDown"));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("/Canvas/Probe"));
    Up(1, other);
    Up(0, probe);
    EXPECT_EQ(clicks, 1);
    // The exception doesn't cancel the press: the probe still gets its up and click, and the error
    // count stays at one.
    EXPECT_THAT(Calls("/Canvas/Probe"), ElementsAre("down", "up", "click"));
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace engine::uitest
