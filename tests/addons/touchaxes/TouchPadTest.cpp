#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "addons/touchaxes/TouchAxesSystem.h"
#include "addons/touchaxes/TouchPad.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/ui/PointerEventData.h"

namespace touchaxes {
namespace {

using engine::Input;
using engine::Vec2;

// Plays finger drags on a pad in the input phase, where the event system delivers them.
class DragFeeder : public engine::EngineSystem {
public:
    engine::Ref<TouchPad> pad;
    std::vector<Vec2> next;  // drags of the coming frame
    void Input() override {
        for (const Vec2& delta : next) {
            engine::PointerEventData event;
            event.delta = delta;
            if (TouchPad* target = pad.Get()) target->OnDrag(event);
        }
        next.clear();
    }
};

constexpr const char* kScene = R"({"scene": "Pads", "objects": [
  {"name": "TouchPad", "components": [{"type": "TouchPad", "fields": {"xSensitivity": 0.5, "ySensitivity": 0.25}}]},
  {"name": "LookPad", "components": [{"type": "TouchPad", "fields": {"horizontalAxisName": "Look X", "verticalAxisName": "Look Y"}}]}
]})";

struct FeederOrder {
    const char* name;
    bool feederFirst;  // the drags arrive before the pads clear their idle axes, or after
};
void PrintTo(const FeederOrder& c, std::ostream* out) { *out << c.name; }

class TouchPadTest : public engine::physicstest::PhysicsTest, public ::testing::WithParamInterface<FeederOrder> {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        const std::string path = ::testing::TempDir() + "zelvora_touchpads_" + std::to_string(::getpid()) + ".json";
        std::ofstream(path) << kScene;
        ASSERT_TRUE(engine().scenes().LoadFileNow(path));
        feeder_->pad = engine::Ref<TouchPad>(&Get<TouchPad>("/TouchPad"));
        RunFrames(1);
    }
    DragFeeder& feeder() { return *feeder_; }
    void AddSystems(engine::SystemStartup& startup) override {
        startup.Add(engine::SystemSlot::Axes, std::make_unique<TouchAxesSystem>());
        // Before the pads clear their idle axes, or after.
        auto slot = GetParam().feederFirst ? engine::SystemSlot::InputFeed : engine::SystemSlot::Services;
        feeder_ = &startup.Add(slot, std::make_unique<DragFeeder>());
    }

private:
    DragFeeder* feeder_ = nullptr;
};

TEST_P(TouchPadTest, DragsOfAFrameBecomeTheMouseAxesAndAnIdleFrameReadsZero) {
    feeder().next = {{10, -4}, {6, 0}};  // two drags in one frame add up
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 16 * 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -4 * 0.25f);
    feeder().next = {{2, 2}};  // the next frame holds only its own movement
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.5f);
    RunFrames(1);  // the finger rests
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Look X"), 0.0f);  // the other pad never moved
}

TEST_P(TouchPadTest, APadWithItsOwnAxisNamesAndADisabledPad) {
    TouchPad& look = Get<TouchPad>("/LookPad");
    feeder().pad = engine::Ref<TouchPad>(&look);
    feeder().next = {{-20, 30}};
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Look X"), -2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Look Y"), 3.0f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    look.SetEnabled(false);  // disabled: its axes drop to 0 at once
    EXPECT_EQ(Input::GetAxis("Look X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Look Y"), 0.0f);
    engine::PointerEventData press;
    TouchPad& pad = Get<TouchPad>("/TouchPad");
    pad.OnPointerDown(press);
    EXPECT_TRUE(pad.pressed());
    pad.OnPointerUp(press);
    EXPECT_FALSE(pad.pressed());
}

INSTANTIATE_TEST_SUITE_P(Orders, TouchPadTest,
                         ::testing::Values(FeederOrder{"DragsBeforeTheClear", true}, FeederOrder{"DragsAfterTheClear", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace touchaxes
