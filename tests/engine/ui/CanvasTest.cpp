#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiFixture.h"

namespace engine::uitest {
namespace {

class CanvasTest : public UiTest {
protected:
    // Names of the root canvases' objects, in drawing order.
    static std::vector<std::string> Roots() {
        std::vector<std::string> names;
        for (const Canvas* canvas : Canvas::RootCanvases()) names.push_back(canvas->gameObject().name());
        return names;
    }

    // Hud (order 2) over Menu and Popup (order 1, in tree order) over Back (order 0); Menu holds
    // a nested canvas, Hidden is a disabled canvas over a nested one, Off an inactive canvas.
    void LoadCanvases() {
        Json hidden = CanvasRoot("Hidden", 5, Json::array({CanvasRoot("UnderHidden", 9, Json::array())}));
        hidden["components"][0]["enabled"] = false;
        Json off = CanvasRoot("Off", 7, Json::array());
        off["active"] = false;
        LoadObjects(Json::array({CanvasRoot("Hud", 2, Json::array()),
                                 CanvasRoot("Menu", 1, Json::array({CanvasRoot("Nested", 8, Json::array())})),
                                 {{"name", "Group"}, {"children", Json::array({CanvasRoot("Popup", 1, Json::array())})}},
                                 CanvasRoot("Back", 0, Json::array()), hidden, off}));
    }
};

// The renderer draws what RootCanvases lists: the order must be by sortingOrder, then by
// place in the tree however the canvases were enabled, and nested or hidden ones never listed.
TEST_F(CanvasTest, RootCanvasesComeBySortingOrderThenTreeOrder) {
    LoadCanvases();
    EXPECT_EQ(Roots(), (std::vector<std::string>{"Back", "Menu", "Popup", "Hud"}));

    // Enabled again later, Menu still draws before Popup, which comes after it in the tree.
    At("/Menu").SetActive(false);
    EXPECT_EQ(Roots(), (std::vector<std::string>{"Back", "Popup", "Hud"}));
    At("/Menu").SetActive(true);
    EXPECT_EQ(Roots(), (std::vector<std::string>{"Back", "Menu", "Popup", "Hud"}));

    At("/Off").SetActive(true);
    At("/Back").GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(Roots(), (std::vector<std::string>{"Menu", "Popup", "Hud", "Off"}));
}

TEST_F(CanvasTest, ANewSceneReplacesTheCanvasesOfTheOldOne) {
    LoadCanvases();
    LoadObjects(Json::array({CanvasRoot("Only", 0, Json::array())}));
    EXPECT_EQ(Roots(), (std::vector<std::string>{"Only"}));
}

}  // namespace
}  // namespace engine::uitest
