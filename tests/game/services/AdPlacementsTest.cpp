// Where the ads of the shipped scenes land: the banner and the icon ads a screen shows never
// cover one of its controls, and a screen's icon ads go with it when it unloads.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/BuildTable.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/services/MoreAppsAdIcon.h"
#include "game/services/VarloIconAd.h"
#include "sdk/ads/Ads.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_tests {
namespace {

using engine::GameObject;
using engine::UiRect;

// Rectangles share some area (touching edges do not count).
bool Overlap(const UiRect& a, const UiRect& b) {
    // The shared width is the nearer right edge minus the farther left edge, and it turns negative
    // when the two are apart. Spans 0 to 100 and 90 to 140 share 100 - 90 = 10; spans 0 to 100 and
    // 120 to 170 give -20.
    const float width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both axes must share more than half a unit, so rounding in the layout does not turn touching
    // edges into an overlap.
    return width > 0.5f && height > 0.5f;
}

// Casting to int drops the fractions, which is enough for a failure message; the comparisons use
// the full values.
std::string Describe(const UiRect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + ")";
}

bool HasArea(const UiRect& r) { return r.width > 0.5f && r.height > 0.5f; }

// Visits a parent before its children and does not skip inactive objects, so each visitor has to
// filter for itself.
void Walk(GameObject& object, const std::function<void(GameObject&)>& visit) {
    visit(object);
    for (const auto& child : object.children()) Walk(*child, visit);
}

void WalkScene(const engine::Scene& scene, const std::function<void(GameObject&)>& visit) {
    for (const auto& root : scene.roots()) Walk(*root, visit);
}

// A control a finger can use right now: a button or slider that may react, or a scrolling list.
bool IsLiveControl(const GameObject& object) {
    // An object under an inactive parent is out too, even if it is active itself.
    if (!object.activeInHierarchy()) return false;
    // One selectable that may react is enough; a disabled one does not rule out another on the
    // same object.
    for (engine::Selectable* control : object.GetComponents<engine::Selectable>()) {
        if (control->MayInteract()) return true;
    }
    for (engine::ScrollRect* list : object.GetComponents<engine::ScrollRect>()) {
        if (list->enabled()) return true;
    }
    return false;
}

// The case tables below hold lambdas that are not members of the class, so the steps they call
// have to be public. Most of these steps only pass on to fixture methods.
class AdPlacementsTest : public WorldFixture {
public:
    // The steps the case tables take.
    void Load(const std::string& scene) {
        // A failed assertion here returns from Load only, not from the test, so the steps after it
        // in a case still run.
        ASSERT_TRUE(engine_->scenes().LoadNow(engine_->scenes().BuildIndexOf(scene))) << Errors();
        RunFrames(1);
    }
    void StageLevel(int level) { Stage(level); }
    void Seconds(double seconds) { RunSeconds(seconds); }
    void Frames(int count) { RunFrames(count); }
    // Calls `method` of the component of type `type` on the object at `path`.
    void Invoke(const std::string& path, const char* type, const char* method, engine::Json arg = nullptr) {
        for (const auto& component : Object(path).components()) {
            // Matches the registered type name and calls the first such component only. Falling
            // out of the loop means that none was found, and the test fails with the path.
            if (component->Type().name == type) {
                Call(*component, method, arg);
                return;
            }
        }
        FAIL() << "no " << type << " at " << path;
    }
    // The interstitial of a scene's first frame is closed as the player would.
    static void CloseInterstitial() { sdk::Ads::CloseInterstitial(); }

protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The engine exists only after the base SetUp, so the shipped scenes' table is put in
        // afterwards, before any test loads a scene by name.
        engine_->scenes().SetBuildTable(app::GameBuildTable());
    }

    static engine::Scene& Active() { return *engine::Engine::Get().scenes().ActiveScene(); }

    // The canvas rectangles of the icon placeholders that are up in the active scene.
    static std::vector<std::tuple<int, int, int, int>> PlaceholderRects() {
        std::vector<std::tuple<int, int, int, int>> rects;
        WalkScene(Active(), [&](GameObject& object) {
            // One flag for both icon types, so an object that carries both still gives one
            // rectangle. Inactive or disabled placeholders are left out, as they should have no ad
            // on screen.
            bool placeholder = false;
            for (auto* icon : object.GetComponents<VarloIconAd>()) placeholder |= icon->isActiveAndEnabled();
            for (auto* icon : object.GetComponents<MoreAppsAdIcon>()) placeholder |= icon->isActiveAndEnabled();
            if (placeholder) rects.push_back(Rounded(engine::RectTransform::CanvasRect(object)));
        });
        std::sort(rects.begin(), rects.end());
        return rects;
    }

    // The counterpart of PlaceholderRects, taken from what the ads service shows. Both lists are
    // rounded and sorted the same way, so they can be compared directly whatever order the icons
    // were placed in.
    static std::vector<std::tuple<int, int, int, int>> IconRectsOnScreen() {
        std::vector<std::tuple<int, int, int, int>> rects;
        for (const auto& icon : sdk::Ads::OnScreen().icons) rects.push_back(Rounded(icon.rect));
        std::sort(rects.begin(), rects.end());
        return rects;
    }

    static std::tuple<int, int, int, int> Rounded(const UiRect& r) {
        // The cast cuts towards zero, so half a unit is added away from zero first: 2.6 becomes
        // 3.1 and then 3, and -2.6 becomes -3.1 and then -3. Whole numbers keep small float
        // differences from breaking the comparison.
        auto round = [](float v) { return static_cast<int>(v + (v < 0 ? -0.5f : 0.5f)); };
        return {round(r.x), round(r.y), round(r.width), round(r.height)};
    }

    // Every pair of an ad on screen (banner, icon or native) and a live control it covers.
    static std::vector<std::string> CoveredControls() {
        struct Placement {
            std::string name;
            UiRect rect;
        };
        const sdk::Ads::Screen& screen = sdk::Ads::OnScreen();
        std::vector<Placement> ads;
        // The banner is optional and has one fixed rectangle, whereas icons and natives bring
        // their own.
        if (screen.banner) ads.push_back({"banner " + std::to_string(*screen.banner), sdk::Ads::kBannerRect});
        for (const auto& icon : screen.icons) ads.push_back({"icon " + std::to_string(icon.placement), icon.rect});
        for (const auto& native : screen.natives) {
            ads.push_back({"native " + std::to_string(native.placement), native.rect});
        }
        std::vector<std::string> covered;
        WalkScene(Active(), [&](GameObject& object) {
            if (!IsLiveControl(object)) return;
            const UiRect rect = engine::RectTransform::CanvasRect(object);
            // A control without a visible area cannot be covered.
            if (!HasArea(rect)) return;
            for (const Placement& ad : ads) {
                if (Overlap(ad.rect, rect)) {
                    // One entry for each pair, so a control under two ads is listed twice, with
                    // both rectangles to show where they meet.
                    covered.push_back(ad.name + " " + Describe(ad.rect) + " covers " + object.Path() + " " +
                                      Describe(rect));
                }
            }
        });
        return covered;
    }
};

// One screen of a shipped scene as the player meets it, with the ads it shows.
struct ScreenCase {
    const char* name;
    std::function<void(AdPlacementsTest&)> open;
};
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class AdPlacementsScreenTest : public AdPlacementsTest, public ::testing::WithParamInterface<ScreenCase> {};

// Each entry brings the game to one screen and lets it settle before the ads are measured. Scenes
// that open with an interstitial have it closed first, as the player would do.
const ScreenCase kScreens[] = {
    {"main menu", [](AdPlacementsTest& t) {
         t.Load("MainMenuoz");
         t.Seconds(1);
     }},
    {"main menu with the more-apps panel", [](AdPlacementsTest& t) {
         t.Load("MainMenuoz");
         t.Invoke("/MainMenu", "MainMenu_OZ", "Moreapppanel");
         t.Seconds(1);
     }},
    {"level selection", [](AdPlacementsTest& t) {
         t.Load("LevelSelectionoz");
         t.CloseInterstitial();
         t.Seconds(5);  // the level buttons have flown in
     }},
    {"level selection while the level loads", [](AdPlacementsTest& t) {
         t.Load("LevelSelectionoz");
         t.CloseInterstitial();
         t.Seconds(5);
         t.Invoke("/LevelController", "LevelController_OZ", "OnClick", 1);
         t.Seconds(1);
     }},
    {"garage", [](AdPlacementsTest& t) {
         t.Load("CarSelection");
         t.CloseInterstitial();
         t.Seconds(2);
     }},
    {"garage with the paint menu", [](AdPlacementsTest& t) {
         t.Load("CarSelection");
         t.CloseInterstitial();
         t.Invoke("/GarageController", "VehicleSelection", "PaintButton");
         t.Seconds(2);
     }},
    {"driving level 1", [](AdPlacementsTest& t) {
         // A level is staged first and started through StartLevel; the second after that gives its
         // controls and ads time to appear.
         t.StageLevel(1);
         t.Invoke("/GamePlay", "PG03GamePlay", "StartLevel");
         t.Seconds(1);
     }},
    {"the lifter of level 2", [](AdPlacementsTest& t) {
         t.StageLevel(2);
         t.Invoke("/GamePlay", "PG03GamePlay", "StartLevel");
         t.Seconds(1);
     }},
    {"level 1 paused", [](AdPlacementsTest& t) {
         t.StageLevel(1);
         t.Invoke("/GamePlay", "PG03GamePlay", "StartLevel");
         t.Seconds(1);
         t.Invoke("/GamePlay", "PG03GamePlay", "Pause");
         // The pause needs these frames to take effect before its interstitial is closed.
         t.Frames(2);
         t.CloseInterstitial();
     }},
};

TEST_P(AdPlacementsScreenTest, NoAdCoversAControl) {
    GetParam().open(*this);
    ASSERT_EQ(Errors(), "");
    const sdk::Ads::Screen& screen = sdk::Ads::OnScreen();
    // Without an ad on screen the list of covered controls would be empty and the test would pass
    // without checking anything.
    ASSERT_TRUE(screen.banner || !screen.icons.empty()) << "the screen shows no ad to check";
    // Compared with an empty list and not just tested for emptiness, so a failure prints each
    // covered control.
    EXPECT_EQ(CoveredControls(), std::vector<std::string>{});
}

// The case names contain spaces and cannot be part of a gtest name. The cases are numbered
// instead, and PrintTo supplies the readable name.
INSTANTIATE_TEST_SUITE_P(ShippedScreens, AdPlacementsScreenTest, ::testing::ValuesIn(kScreens));

// A screen left for the next one, by the way the player leaves it.
struct LeaveCase {
    const char* name;
    const char* scene;
    std::function<void(AdPlacementsTest&)> leave;
};
void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class AdPlacementsLeaveTest : public AdPlacementsTest, public ::testing::WithParamInterface<LeaveCase> {};

// Each entry names the scene to open and the call that leaves it, made on the component behind the
// control the player would use.
const LeaveCase kLeaves[] = {
    {"main menu by play", "MainMenuoz", [](AdPlacementsTest& t) {
         t.Invoke("/MainMenu", "MainMenu_OZ", "Play");
     }},
    {"main menu to the reward wheel", "MainMenuoz", [](AdPlacementsTest& t) {
         t.Invoke("/Canvas/MAINMNNU/RewardWheel", "SceneButton", "LoadScene");
     }},
    {"level selection by back", "LevelSelectionoz", [](AdPlacementsTest& t) {
         t.Invoke("/LevelController", "LevelController_OZ", "GotoMenu");
     }},
    {"garage by back", "CarSelection", [](AdPlacementsTest& t) {
         t.Invoke("/GarageController", "VehicleSelection", "GotoMenu");
     }},
};

TEST_P(AdPlacementsLeaveTest, TheIconsOfAScreenGoWithIt) {
    const LeaveCase& c = GetParam();
    Load(c.scene);
    RunSeconds(1);
    // Icons must be up before leaving, or their absence afterwards would prove nothing.
    ASSERT_FALSE(sdk::Ads::OnScreen().icons.empty()) << "the screen shows no icon ad";
    c.leave(*this);
    // The scene change takes effect over the following frames, so the icons are compared only
    // after these.
    RunFrames(3);
    ASSERT_EQ(Errors(), "");
    // Only the icons the new screen placed itself are left.
    EXPECT_EQ(IconRectsOnScreen(), PlaceholderRects()) << Active().name();
}

INSTANTIATE_TEST_SUITE_P(ShippedScreens, AdPlacementsLeaveTest, ::testing::ValuesIn(kLeaves));

// Does the same for a level, which is opened by Stage and StartLevel and not by loading a scene by
// name, so it does not fit the table above.
TEST_F(AdPlacementsTest, TheIconsOfTheGameplayScreenGoWhenTheLevelIsLeft) {
    Stage(1);
    Call(Play(), "StartLevel");
    RunSeconds(1);
    ASSERT_FALSE(sdk::Ads::OnScreen().icons.empty()) << "the level shows no icon ad";
    Call(Play(), "GotoMenu");
    RunFrames(3);
    ASSERT_EQ(Errors(), "");
    // Makes sure the menu was really reached, since icons and placeholders could also agree on the
    // screen that was to be left.
    EXPECT_EQ(Active().name(), "MainMenuoz");
    EXPECT_EQ(IconRectsOnScreen(), PlaceholderRects());
}

}  // namespace
}  // namespace game::world_tests
