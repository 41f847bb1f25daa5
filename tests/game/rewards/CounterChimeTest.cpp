// A counter's chime: heard while the number it shows counts up, never faster than its interval.
#include "game/rewards/CounterChime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "support/GameAudio.h"

namespace game {
namespace {

constexpr double kDt = 1.0 / 60.0;

class CounterChimeTest : public engine::coretest::CoreTest {
protected:
    void AddSystems(engine::SystemStartup& startup) override {
        testsupport::AddHeadlessAudio(startup);
    }
    void SetUp() override {
        CoreTest::SetUp();
        engine::RegisterAudioTypes(engine::TypeRegistry::Get());
        engine::RegisterUiTypes(engine::TypeRegistry::Get());
        engine::TypeRegistry::Get().Register<CounterChime>("CounterChime");
        ASSERT_TRUE(Load("empty.json"));
        engine::GameObject& counter = engine::GameObject::Create("Amount");
        label_ = &counter.AddComponent<engine::Text>();
        label_->text = "1500";
        chime_ = &counter.AddComponent<CounterChime>();
        chime_->interval = 0.1f;
        chime_->clip = testsupport::EffectClip("Coin.wav");
    }
    // Shows `text` for `frames` frames.
    void Show(const std::string& text, int frames = 1) {
        label_->text = text;
        RunFrames(frames, kDt);
    }

    engine::Text* label_ = nullptr;
    CounterChime* chime_ = nullptr;
};

TEST_F(CounterChimeTest, ChimesWhileCountingUpAtMostOncePerInterval) {
    Show("1500", 3);
    EXPECT_EQ(chime_->chimes(), 0) << "the first number shown is not a count";
    // A count from 1500 to 1560, one more each frame for a second: one chime a tenth of a second.
    for (int amount = 1501; amount <= 1560; ++amount) Show(std::to_string(amount));
    EXPECT_GE(chime_->chimes(), 9);
    EXPECT_LE(chime_->chimes(), 10);
    // The last rise, shown within the interval of the chime before, is heard once the interval is
    // up; then the still number is silent.
    const int counted = chime_->chimes();
    Show("1560", 30);
    const int settled = chime_->chimes();
    EXPECT_LE(settled, counted + 1);
    Show("1560", 60);
    EXPECT_EQ(chime_->chimes(), settled) << "a still number is silent";
}

TEST_F(CounterChimeTest, ACountDownOrAWordStaysSilent) {
    Show("1500", 10);
    const struct {
        const char* shown;
        int chimes;
    } steps[] = {{"1200", 0}, {"900", 0}, {"+300", 0}, {"", 0}, {"lots", 0}, {"901", 1}, {"1e3", 1}};
    for (const auto& step : steps) {
        Show(step.shown, 10);
        EXPECT_EQ(chime_->chimes(), step.chimes) << "after \"" << step.shown << "\"";
    }
}

}  // namespace
}  // namespace game
