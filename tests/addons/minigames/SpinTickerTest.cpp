// The wheel's ticks: one per sector edge the wheel turns past, quickening and slowing with it.
#include "addons/minigames/SpinTicker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addons/minigames/MinigamesTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "support/GameAudio.h"

namespace minigames {
namespace {

constexpr double kDt = 1.0 / 60.0;

class SpinTickerTest : public engine::coretest::CoreTest {
protected:
    void AddSystems(engine::SystemStartup& startup) override {
        testsupport::AddHeadlessAudio(startup);
    }
    void SetUp() override {
        CoreTest::SetUp();
        engine::RegisterAudioTypes(engine::TypeRegistry::Get());
        RegisterMinigamesTypes(engine::TypeRegistry::Get());
        ASSERT_TRUE(Load("empty.json"));
        wheel_ = &engine::GameObject::Create("Wheel");
        ticker_ = &wheel_->AddComponent<SpinTicker>();
        ticker_->sectors = 8;
        ticker_->clip = testsupport::EffectClip("Tick.wav");
        RunFrames(1, kDt);
    }
    // Turns the wheel by `degrees` about z over one frame.
    void Turn(float degrees) {
        angle_ += degrees;
        wheel_->transform().SetLocalEulerAngles({0, 0, angle_});
        RunFrames(1, kDt);
    }

    engine::GameObject* wheel_ = nullptr;
    SpinTicker* ticker_ = nullptr;
    float angle_ = 0;
};

TEST_F(SpinTickerTest, TicksOncePerSectorAndSlowsWithTheWheel) {
    // Four whole turns, braking evenly to a stop, as a spin does: eight ticks a turn, and
    // fewer ticks a second as the wheel slows.
    std::vector<int> ticksPerSecond;
    float speed = 720;  // degrees a second
    const float braking = speed / 4.0f;
    int lastTicks = 0;
    for (int second = 0; second < 4; ++second) {
        for (int frame = 0; frame < 60; ++frame) {
            Turn(speed * static_cast<float>(kDt));
            speed -= braking * static_cast<float>(kDt);
        }
        ticksPerSecond.push_back(ticker_->ticks() - lastTicks);
        lastTicks = ticker_->ticks();
    }
    EXPECT_NEAR(ticker_->turnedDegrees(), 1440, 8);
    EXPECT_EQ(ticker_->ticks(), 32);
    for (std::size_t i = 1; i < ticksPerSecond.size(); ++i) EXPECT_LT(ticksPerSecond[i], ticksPerSecond[i - 1]);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SpinTickerTest, EdgesPassedInOneFrameTickOnceAndBackwardsTicksToo) {
    Turn(100);  // past two edges at once (45 and 90 degrees)
    EXPECT_EQ(ticker_->ticks(), 1);
    Turn(-60);  // back across the edges at 90 and 45, into the first sector: one tick
    EXPECT_EQ(ticker_->ticks(), 2);
    Turn(3);  // still in the first sector
    EXPECT_EQ(ticker_->ticks(), 2);
}

}  // namespace
}  // namespace minigames
