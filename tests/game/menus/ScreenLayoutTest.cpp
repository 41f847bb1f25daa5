// The shipped screens on every screen shape and at the largest UI scale: each control a finger
// can use lies inside the screen, clear of the ad banner strip, and no two of them overlap.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/BuildTable.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "sdk/ads/Ads.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_tests {
namespace {

using engine::GameObject;
using engine::UiRect;

// Measures the shared area along each axis; a negative result means there is a gap. Both sides
// must exceed half a unit, so neighbours that touch or differ by rounding do not count: one ending
// at 100 and another starting at 99.6 share only 0.4.
bool Overlap(const UiRect& a, const UiRect& b) {
    const float width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return width > 0.5f && height > 0.5f;
}

bool Inside(const UiRect& r, engine::Vec2 screen) {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= screen.x + 0.5f && r.y + r.height <= screen.y + 0.5f;
}

// The casts cut off fractions, so a control at x = -0.7 is printed as 0 although Inside rejects
// it. Look at the real rectangle when a reported one seems to fit.
std::string Describe(const UiRect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + ")";
}

struct Control {
    std::string path;
    UiRect rect;
};

// The controls a finger can use now, outside scrolling lists (their items scroll out of view by
// design), without the screen-wide drag areas (a look pad under everything) and without the
// panels parked wholly off the screen until they slide in.
void Collect(GameObject& object, engine::Vec2 screen, std::vector<Control>& out) {
    // Both early returns end the walk for the whole branch, so nothing below a hidden object or a
    // scrolling list is collected.
    if (!object.activeInHierarchy()) return;
    if (object.GetComponent<engine::ScrollRect>()) return;
    const UiRect rect = engine::RectTransform::CanvasRect(object);
    bool live = false;
    // An object may carry several selectables, and one that accepts input is enough to make it
    // count.
    for (engine::Selectable* control : object.GetComponents<engine::Selectable>()) live |= control->MayInteract();
    // Both sides must reach nine tenths, which is 1152 by 648 on a 1280 by 720 screen. A bar
    // across the full width with little height is therefore still collected and checked.
    const bool screenWide = rect.width >= screen.x * 0.9f && rect.height >= screen.y * 0.9f;
    const bool shown = rect.width > 0.5f && rect.height > 0.5f && Overlap(rect, {0, 0, screen.x, screen.y});
    if (live && shown && !screenWide) out.push_back({object.Path(), rect});
    // Children are visited even when the object itself was left out, because a plain container or
    // a wide drag area can hold real buttons. Parents enter the list before their children, which
    // the overlap check depends on.
    for (const auto& child : object.children()) Collect(*child, screen, out);
}

class ScreenLayoutTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The base setup has to come first, since the table belongs to the engine's scene loader.
        // From here on scene names lead to the game's own scenes.
        engine_->scenes().SetBuildTable(app::GameBuildTable());
    }
    void TearDown() override {
        // The size and scale are static and outlive the engine, so they are reset here to keep the
        // last combination from reaching later tests.
        engine::CanvasScaler::Reset();
        WorldFixture::TearDown();
    }
};

TEST_F(ScreenLayoutTest, ControlsStayOnScreenClearOfTheBannerAndOfEachOther) {
    struct Size {
        int width, height;
    };
    // The shapes run from 4:3 (1024 by 768) to about 2.37:1 (2560 by 1080). With two scales and
    // five scenes this makes 60 layouts.
    const Size sizes[] = {{1280, 720}, {1280, 800}, {1920, 1080}, {2560, 1440}, {1024, 768}, {2560, 1080}};
    const char* scenes[] = {"MainMenuoz", "LevelSelectionoz", "CarSelection", "RewardWheel", "GamePlay"};
    for (float uiScale : {1.0f, 1.5f}) {
        for (const Size& size : sizes) {
            engine::CanvasScaler::SetUiScale(uiScale);
            engine::CanvasScaler::SetDrawableSize(size.width, size.height);
            // Read after both setters, so that the controls are compared with the screen of this
            // combination and not the one before.
            const engine::Vec2 screen = engine::CanvasScaler::ScreenSize();
            for (const char* scene : scenes) {
                SCOPED_TRACE(std::string(scene) + " at " + std::to_string(size.width) + "x" +
                             std::to_string(size.height) + ", UI scale " + std::to_string(uiScale));
                if (std::string(scene) == "GamePlay") {
                    Stage(2);
                } else {
                    ASSERT_TRUE(engine_->scenes().LoadNow(engine_->scenes().BuildIndexOf(scene))) << Errors();
                    RunFrames(1);
                }
                // Closed before collecting, so the layout is judged without a full-screen ad left
                // open by loading the scene.
                sdk::Ads::CloseInterstitial();
                std::vector<Control> controls;
                for (const auto& root : engine_->scenes().ActiveScene()->roots()) Collect(*root, screen, controls);
                // With an empty list the loops below would check nothing and the test would pass
                // without proving anything.
                ASSERT_FALSE(controls.empty());
                const UiRect banner = sdk::Ads::BannerRect();
                for (std::size_t i = 0; i < controls.size(); ++i) {
                    const Control& a = controls[i];
                    EXPECT_TRUE(Inside(a.rect, screen)) << a.path << " " << Describe(a.rect) << " is off the screen";
                    if (sdk::Ads::OnScreen().banner) {
                        EXPECT_FALSE(Overlap(a.rect, banner))
                            << a.path << " " << Describe(a.rect) << " under the banner";
                    }
                    for (std::size_t j = i + 1; j < controls.size(); ++j) {
                        const Control& b = controls[j];
                        // A control inside another naturally overlaps it, so such pairs are
                        // exempt. The added slash keeps /A/Play2 from passing as a child of
                        // /A/Play, and testing one direction is enough because Collect lists
                        // parents first.
                        const bool nested = b.path.rfind(a.path + "/", 0) == 0;
                        EXPECT_FALSE(!nested && Overlap(a.rect, b.rect))
                            << a.path << " " << Describe(a.rect) << " overlaps " << b.path << " " << Describe(b.rect);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace game::world_tests
