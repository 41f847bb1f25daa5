#include "engine/input/Rumble.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

// A game controller SDL plays on: a virtual pad whose motors write down what they are told.
class RumbleTest : public ::testing::Test {
protected:
    struct Motors {
        int calls = 0;
        Uint16 low = 0, high = 0;
    };

    void SetUp() override {
        Rumble::Reset();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 6;
        desc.nbuttons = 15;
        desc.name = "Test Pad";
        desc.userdata = &motors_;
        desc.Rumble = [](void* userdata, Uint16 low, Uint16 high) {
            auto* motors = static_cast<Motors*>(userdata);
            ++motors->calls;
            motors->low = low;
            motors->high = high;
            return 0;
        };
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_, 0) << SDL_GetError();
        controller_ = SDL_GameControllerOpen(device_);
        ASSERT_NE(controller_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        Rumble::SetMotor({});
        Rumble::Reset();
        if (controller_) SDL_GameControllerClose(controller_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    Motors motors_;
    int device_ = -1;
    SDL_GameController* controller_ = nullptr;
};

// Requests reach the pad's motors through the motor the platform sets, in proportion to their
// strength; requests of nothing, or of no number, never reach it.
TEST_F(RumbleTest, RequestsPlayOnTheControllerScaledByTheirStrength) {
    Rumble::SetMotor([&](const RumbleRequest& request) { EXPECT_TRUE(Rumble::Play(controller_, request)); });
    struct Case {
        float strength, seconds;
        int calls;   // motor calls so far
        Uint16 low;  // the heavy motor's level, of 65535
        float kept;  // strength of the last request kept
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {1.0f, 0.3f, 1, 0xFFFF, 1.0f}, {0.5f, 0.2f, 2, 0x8000, 0.5f}, {0.25f, 0.2f, 3, 0x4000, 0.25f},
        {3.0f, 0.2f, 4, 0xFFFF, 1.0f}, {0.0f, 0.2f, 4, 0xFFFF, 1.0f}, {0.5f, 0.0f, 4, 0xFFFF, 1.0f},
        {nan, 0.2f, 4, 0xFFFF, 1.0f},  {0.5f, nan, 4, 0xFFFF, 1.0f},
    };
    for (const Case& c : cases) {
        Rumble::Request(c.strength, c.seconds);
        SDL_GameControllerUpdate();
        EXPECT_EQ(motors_.calls, c.calls) << c.strength << " for " << c.seconds;
        EXPECT_NEAR(motors_.low, c.low, 2) << c.strength;
        EXPECT_LE(motors_.high, motors_.low) << c.strength;
        ASSERT_TRUE(Rumble::Last().has_value());
        EXPECT_EQ(Rumble::Last()->strength, c.kept) << c.strength;
    }
}

TEST_F(RumbleTest, NoControllerPlaysNothing) {
    EXPECT_FALSE(Rumble::Play(nullptr, {1, 1}));
    Rumble::Request(0.5f, 5);  // no motor: kept, not played, and cut to the longest rumble
    EXPECT_EQ(motors_.calls, 0);
    ASSERT_TRUE(Rumble::Last().has_value());
    EXPECT_EQ(Rumble::Last()->seconds, Rumble::kLongest);
}

}  // namespace
}  // namespace engine
