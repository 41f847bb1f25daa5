// The real garage scene turned by drags: a mouse or a finger dragged over the garage, away from
// its buttons and panels, turns the free-look rig from wherever the last menu left it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "app/AllTypes.h"
#include "engine/core/Asset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Manager.h"
#include "game/garage/FreeLookCam.h"
#include "game/garage/VehicleSelection.h"
#include "game/services/PlayerPrefManager.h"
#include "game/services/VarloAds.h"
#include "support/EngineFixture.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

using engine::PointerAction;
using engine::Vec2;

constexpr int kMouse = 0;
constexpr int kFinger = 1;
// The drags move this many pixels a frame, as a finger does (past the drag threshold at once).
constexpr float kStep = 20;

struct DragCase {
    const char* name;
    int pointerId;
    const char* menu;  // the VehicleSelection menu opened before the drag, or nullptr
    Vec2 drag;         // canvas pixels, y up
    float lookAngle, tiltAngle;
};
void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

// Axes are pixels x 0.1 (the garage pad) and the rig turns 1.5 degrees per axis unit; the tilt
// falls as the drag goes up and stays within -45..75 (the rig's tilt limits).
const DragCase kDrags[] = {
    {"AMouseDragOnAFreshVisit", kMouse, nullptr, {120, 40}, 18, -6},
    {"AFingerDragAfterTheTyreMenuTurnsFromItsView", kFinger, "TyresButton", {120, 40}, 12 + 18, -15 - 6},
    {"AFingerDragAfterThePaintMenuTurnsFromItsView", kFinger, "PaintButton", {-60, 0}, -18 - 9, 1.2f},
    {"ALongDragDownStopsTheTiltAtItsMaximum", kMouse, nullptr, {0, -900}, 0, 75},
    {"ALongDragUpStopsTheTiltAtItsMinimum", kFinger, "StickersButton", {0, 900}, -18, -45},
};

// The garage scene of assets/scenes in an engine with every game type and an event system; the
// drags go through the event system's queue, as the platform's pointers do.
class GarageViewFixture : public testsupport::EngineFixture {
protected:
    GarageViewFixture() : EngineFixture("garage-view") {}

    void SetUp() override {
        EngineFixture::SetUp();
        engine::Assets::SetRoot(std::string(ZELVORA_TEST_FIXTURES) + "/../../assets");
        app::RegisterAllTypes(engine::TypeRegistry::Get());
        Manager& flags = Manager::Instance();
        flags.fromPaint = flags.fromPaintRot = flags.fromTyre = flags.fromTyreRot = false;
        VarloAds::_instance.Reset();
        PlayerPrefManager::_instance.Reset();
        events = fixtures::CreateGameplayEngine(engine_);
        engine::Platform::SetClockStart({2026, 12, 23, 10, 0, 0});
        ASSERT_TRUE(engine_->scenes().LoadFileNow(engine::Assets::Resolve("scenes/CarSelection.json")));
        RunFrames(2);
    }

    void AfterEngine() override {
        VarloAds::_instance.Reset();
        PlayerPrefManager::_instance.Reset();
        engine::Input::Reset();
    }

    // Presses at `from`, moves by `by` in steps of kStep pixels a frame, then lets go.
    void Drag(int pointerId, Vec2 from, Vec2 by) {
        events->Queue({PointerAction::Kind::Down, pointerId, from});
        RunFrames(1);
        const int steps = static_cast<int>(std::max(std::abs(by.x), std::abs(by.y)) / kStep);
        for (int step = 1; step <= steps; ++step) {
            events->Queue({PointerAction::Kind::Move, pointerId, from + by * (static_cast<float>(step) / steps)});
            RunFrames(1);
        }
        events->Queue({PointerAction::Kind::Up, pointerId, from + by});
        RunFrames(1);
    }

    static FreeLookCam& Rig() { return Component<FreeLookCam>("/FreeLook"); }

    std::string Errors() const {
        std::string all;
        for (const std::string& line : Lines("error ")) all += line + "\n";
        return all;
    }

    engine::EventSystem* events = nullptr;
};

class GarageViewDragTest : public GarageViewFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(GarageViewDragTest, TurnsTheRigWithinItsTiltLimits) {
    const DragCase& c = GetParam();
    if (c.menu) {
        Call(Component<VehicleSelection>("/GarageController"), c.menu);
        RunSeconds(2);  // the menu's tweens end on its viewpoint
    }
    const Vec2 middle = engine::Canvas::ScreenSize() * 0.5f;
    EXPECT_EQ(events->Raycast(middle), engine::FindByPathInLoadedScenes("/Canvas/Content/TouchPad"))
        << "the middle of the garage is free";
    Drag(c.pointerId, middle, c.drag);
    EXPECT_NEAR(Rig().lookAngle, c.lookAngle, 1e-3);
    EXPECT_NEAR(Rig().tiltAngle, c.tiltAngle, 1e-3);
    EXPECT_NEAR(Object("/FreeLook").transform().localEulerAngles().y, std::fmod(c.lookAngle + 360.0f, 360.0f), 1e-2);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Drags, GarageViewDragTest, ::testing::ValuesIn(kDrags),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

struct StillCase {
    const char* from;  // where the drag starts
    const char* menu;  // the menu opened before it, or nullptr
    float lookAngle, tiltAngle;
};

using GarageViewStillTest = GarageViewFixture;

// Drags that start on the garage's own controls belong to them and leave the view alone; the
// press only lets the rig take the last menu's snap.
TEST_F(GarageViewStillTest, ADragFromAButtonOrAMenuPanelLeavesTheView) {
    const StillCase cases[] = {{"/Canvas/Content/Left", nullptr, 0, 0},
                               {"/Canvas/Content/PaintData", "PaintButton", -18, 1.2f}};
    for (const StillCase& c : cases) {
        SCOPED_TRACE(c.from);
        if (c.menu) {
            Call(Component<VehicleSelection>("/GarageController"), c.menu);
            RunSeconds(2);
        }
        Drag(kFinger, engine::RectTransform::CanvasRect(Object(c.from)).Center(), {200, 0});
        EXPECT_NEAR(Rig().lookAngle, c.lookAngle, 1e-3);
        EXPECT_NEAR(Rig().tiltAngle, c.tiltAngle, 1e-3);
    }
    EXPECT_TRUE(Object("/Cars/Car1").activeSelf()) << "the drag from the left arrow is no tap";
    EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace game
