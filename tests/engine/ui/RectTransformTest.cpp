/*
 * Checks how anchors, pivot, size, anchored position and scale turn into a rect on the canvas. A
 * table of parent and child layouts is run twice, once built in code and once loaded as scene
 * JSON, and both ways must give the same rect and local position. Further tests cover root
 * canvases, objects without a RectTransform, and changing anchors afterwards. Rects are given as
 * left, bottom, width and height on a 1280 by 720 screen, while local positions are measured from
 * the parent's pivot.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::uitest {
namespace {

// One element's layout, applied in code or written to a scene file.
struct RectSpec {
    // The tables below fill these fields by position, so their order must not change. Values left
    // out at the end keep the defaults, which is why most rows give no scale.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchored{0, 0};
    Vec3 scale{1, 1, 1};
};

Json ToJson(const std::string& name, const RectSpec& layout, Json children = Json::array()) {
    Json rect = {{"anchorMin", {layout.anchorMin.x, layout.anchorMin.y}},
                 {"anchorMax", {layout.anchorMax.x, layout.anchorMax.y}},
                 {"pivot", {layout.pivot.x, layout.pivot.y}},
                 {"sizeDelta", {layout.sizeDelta.x, layout.sizeDelta.y}},
                 {"anchoredPosition", {layout.anchored.x, layout.anchored.y}}};
    Json object = Element(name, rect, Json::array(), std::move(children));
    // Scale belongs to the object and not to its rect, so it is written beside the rect fields
    // after Element has built them.
    object["scale"] = {layout.scale.x, layout.scale.y, layout.scale.z};
    return object;
}

GameObject& Create(const std::string& name, GameObject& parent, const RectSpec& layout) {
    GameObject& object = GameObject::Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = layout.anchorMin;
    rect.anchorMax = layout.anchorMax;
    rect.pivot = layout.pivot;
    rect.sizeDelta = layout.sizeDelta;
    object.transform().SetLocalScale(layout.scale);
    // Has to come last: the anchored position is turned into a local position using the anchors,
    // pivot and size, so setting it earlier would place the object by the default layout.
    rect.SetAnchoredPosition(layout.anchored);
    return object;
}

// Compares with a small tolerance, since the rects come from float arithmetic. Callers name the
// case with SCOPED_TRACE, as a failure here reports a line of this helper.
void ExpectRect(const UiRect& actual, const UiRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

const RectSpec kFullStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

struct RectCase {
    const char* name;
    RectSpec parent;
    RectSpec child;
    UiRect expected;     // the child's canvas rect
    Vec2 expectedLocal;  // the child's localPosition
};

// In "parent moved and scaled twice" the parent's 200 by 100 becomes 400 by 200 around (740, 360),
// so its top right corner is at (940, 460). The child's 20 by 10 doubles to 40 by 20 around that
// corner, giving (920, 450), while its local position stays in unscaled parent units, (100, 50).
// In the mirrored row the rect grows left from the pivot at 640, so it starts at 540 and its width
// stays positive.
const RectCase kRectCases[] = {
    {"centred", kFullStretch, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}}, {590, 335, 100, 50}, {0, 0}},
    {"bottom-left corner", kFullStretch, {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}}, {10, 20, 100, 50}, {-630, -340}},
    {"top-right corner", kFullStretch, {{1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -10}}, {1070, 610, 200, 100},
     {630, 350}},
    {"stretch with margins", kFullStretch, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}}, {10, 20, 1260, 680},
     {0, 0}},
    {"stretch, pivot at a corner", kFullStretch, {{0, 0}, {1, 1}, {0, 0}, {-100, -100}, {10, 10}},
     {10, 10, 1180, 620}, {-630, -350}},
    {"horizontal stretch, pivot at the bottom", kFullStretch, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 60}, {0, 5}},
     {0, 365, 1280, 60}, {0, 5}},
    {"parent moved and scaled twice", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {100, 0}, {2, 2, 1}},
     {{1, 1}, {1, 1}, {0.5f, 0.5f}, {20, 10}, {0, 0}}, {920, 450, 40, 20}, {100, 50}},
    {"child scaled about its pivot", kFullStretch, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}, {0.5f, 0.5f, 1}},
     {100, 100, 50, 50}, {-540, -260}},
    {"parent pivot at its corner", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, {0, 0}},
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 0}}, {650, 360, 400, 200}, {210, 100}},
    {"mirrored by a negative scale", kFullStretch, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}, {-1, 1, 1}},
     {540, 360, 100, 50}, {0, 0}},
};

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, CanvasRectAndAnchoredPositionFollowTheLayout) {
    for (const RectCase& c : kRectCases) {
        for (bool fromFile : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromFile ? ", loaded from a scene file" : ", built in code"));
            if (fromFile) {
                LoadObjects(Json::array(
                    {CanvasRoot("Canvas", 0, Json::array({ToJson("Parent", c.parent, Json::array({ToJson("Child", c.child)}))}))}));
            } else {
                LoadObjects(Json::array({CanvasRoot("Canvas", 0, Json::array())}));
                // The inner call runs first, so the parent already has its full layout when the
                // child's position is worked out from it.
                Create("Child", Create("Parent", At("/Canvas"), c.parent), c.child);
            }
            GameObject& child = At("/Canvas/Parent/Child");
            auto& rect = *child.GetComponent<RectTransform>();
            ExpectRect(RectTransform::CanvasRect(child), c.expected);
            EXPECT_NEAR(child.transform().localPosition().x, c.expectedLocal.x, 1e-3f);
            EXPECT_NEAR(child.transform().localPosition().y, c.expectedLocal.y, 1e-3f);
            // Reading the anchored position back must give the authored value, whichever way the
            // object was made.
            EXPECT_NEAR(rect.anchoredPosition().x, c.child.anchored.x, 1e-3f);
            EXPECT_NEAR(rect.anchoredPosition().y, c.child.anchored.y, 1e-3f);

            // A tween moves localPosition; anchoredPosition and the rect follow it.
            child.transform().SetLocalPosition(child.transform().localPosition() + Vec3(7, -3, 0));
            EXPECT_NEAR(rect.anchoredPosition().x, c.child.anchored.x + 7, 1e-3f);
            EXPECT_NEAR(rect.anchoredPosition().y, c.child.anchored.y - 3, 1e-3f);
            // The step is in the parent's units, so on the canvas it grows with the parent's
            // scale: under the parent scaled by 2, (7, -3) moves the rect by (14, -6).
            Vec2 canvasStep = Vec2(7, -3) * RectTransform::FrameOf(*child.parent()).scale;
            ExpectRect(RectTransform::CanvasRect(child),
                       {c.expected.x + canvasStep.x, c.expected.y + canvasStep.y, c.expected.width, c.expected.height});
        }
    }
}

TEST_F(RectTransformTest, RootCanvasIsItsReferenceResolutionCentredOnTheScreen) {
    Json stretched = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
    Json small = CanvasRoot("Small", 0, Json::array({Element("Plain", stretched)}));
    // Relies on CanvasRoot putting the canvas component first in its list.
    small["components"][0]["fields"]["referenceResolution"] = {800, 600};
    small["position"] = {500, 500, 0};  // a root canvas ignores its own transform
    // Built without Element, so that it has a position but no RectTransform. The expected rect
    // stays at (640, 360): the position (30, 40) is not added.
    Json bare = {{"name", "Bare"}, {"position", {30, 40, 0}}};
    LoadObjects(Json::array({CanvasRoot("Canvas", 0, Json::array({bare})), small}));

    ExpectRect(RectTransform::CanvasRect(At("/Canvas")), {0, 0, 1280, 720});
    // Centring 800 by 600 on the screen leaves (1280 - 800) / 2 = 240 at the left and (720 - 600)
    // / 2 = 60 at the bottom. The position of 500 would show here if it were used.
    ExpectRect(RectTransform::CanvasRect(At("/Small")), {240, 60, 800, 600});
    ExpectRect(RectTransform::CanvasRect(At("/Small/Plain")), {240, 60, 800, 600});
    // An object without a RectTransform is an empty rect at its parent's centre.
    ExpectRect(RectTransform::CanvasRect(At("/Canvas/Bare")), {640, 360, 0, 0});
}

TEST_F(RectTransformTest, SetAnchorsKeepsAnchoredPositionSoTheRectFollows) {
    LoadObjects(Json::array({CanvasRoot("Canvas", 0, Json::array())}));
    GameObject& bar = Create("Bar", At("/Canvas"), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // A quarter of 1280 is 320, starting at the left edge. If the local position were kept
    // instead, the bar would stay centred on 640 and start at 480.
    bar.GetComponent<RectTransform>()->SetAnchors({0, 0}, {0.25f, 1});
    ExpectRect(RectTransform::CanvasRect(bar), {0, 0, 320, 720});
    EXPECT_NEAR(bar.GetComponent<RectTransform>()->anchoredPosition().x, 0, 1e-3f);
}

}  // namespace
}  // namespace engine::uitest
