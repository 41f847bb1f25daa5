// A traffic car's engine heard by distance: it plays only in earshot of the listener, where it
// holds a mixer channel, and its pitch follows the car's speed.
#include "addons/traffic/TrafficEngineSound.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addons/traffic/TrafficDriver.h"
#include "addons/traffic/TrafficTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "support/GameAudio.h"

namespace traffic {
namespace {

constexpr double kDt = 1.0 / 60.0;

class TrafficEngineSoundTest : public engine::physicstest::PhysicsTest {
protected:
    // The sound needs an audio system to hold channels; the headless one lets the test count them
    // without a sound device.
    void AddSystems(engine::SystemStartup& startup) override {
        testsupport::AddHeadlessAudio(startup);
    }
    void SetUp() override {
        PhysicsTest::SetUp();
        RegisterTrafficTypes(engine::TypeRegistry::Get());
        engine::RegisterAudioTypes(engine::TypeRegistry::Get());
        ASSERT_TRUE(Load("traffic/loop.json"));
        engine::GameObject& car = Object("/Flat");
        // The car stays inactive while the components are added and their fields set, so they come
        // up fully configured at SetActive(true).
        car.SetActive(false);
        audio_ = &car.AddComponent<engine::AudioSource>();
        audio_->clip = testsupport::EffectClip("EngineIdle.wav");
        audio_->playOnAwake = false;
        audio_->spatialBlend = 1;
        audio_->minDistance = 5;
        audio_->maxDistance = 40;
        sound_ = &car.AddComponent<TrafficEngineSound>();
        car.SetActive(true);
        engine::GameObject& ear = engine::GameObject::Create("Ear");
        ear.AddComponent<engine::AudioListener>();
        ear_ = &ear;
    }
    // Puts the listener `metres` to the side of the car.
    void ListenFrom(float metres) {
        // The offset is along world x, which is sideways because the car's first stretch runs
        // along z. The car keeps moving, so each call places the listener anew, and the frame that
        // follows lets the sound react to the new distance.
        ear_->transform().SetPosition(Object("/Flat").transform().position() + engine::Vec3{metres, 0, 0});
        RunFrames(1, kDt);
    }

    engine::AudioSource* audio_ = nullptr;
    TrafficEngineSound* sound_ = nullptr;
    engine::GameObject* ear_ = nullptr;
};

TEST_F(TrafficEngineSoundTest, PlaysOnlyInEarshotAndRevsWithTheCar) {
    // Channels are counted against this baseline, so the checks hold whatever else may be using
    // the mixer.
    const int channelsBefore = engine::AudioSystem::Get().ChannelsInUse();
    ListenFrom(200);
    EXPECT_FALSE(audio_->isPlaying());
    ListenFrom(10);
    ASSERT_TRUE(audio_->isPlaying());
    EXPECT_EQ(engine::AudioSystem::Get().ChannelsInUse(), channelsBefore + 1);
    // Volume falls linearly from minDistance 5 to maxDistance 40: at 10 metres it has lost (10 -
    // 5) / (40 - 5), leaving about 0.857. The tolerance covers the car's movement during the
    // frame.
    EXPECT_NEAR(audio_->attenuation(), 1 - 5.0f / 35.0f, 0.02f);
    // The fixture's flat car cruises at its driver's speed: full revs.
    const TrafficDriver& driver = Get<TrafficDriver>("/Flat");
    EXPECT_NEAR(audio_->pitch, sound_->PitchAt(driver.currentSpeed(), driver.speed), 1e-6);
    EXPECT_GT(audio_->pitch, sound_->basePitch);
    // 60 metres is beyond maxDistance, so the source must stop and give its channel back.
    ListenFrom(60);
    EXPECT_FALSE(audio_->isPlaying());
    EXPECT_EQ(engine::AudioSystem::Get().ChannelsInUse(), channelsBefore);
}

// The pitch is basePitch * (1 + revPitch * share), where share is |speed| / cruise held to at most
// 1: speed 5 of 10 gives 0.8 * 1.25 = 1.0. Reversing counts like driving forwards, a cruise of 0
// gives full revs, and a NaN speed falls back to the base pitch.
TEST(TrafficEnginePitchTest, ClimbsFromTheVoiceToFullRevsAtCruise) {
    TrafficEngineSound sound;
    sound.basePitch = 0.8f;
    sound.revPitch = 0.5f;
    const struct {
        float speed, cruise, pitch;
    } cases[] = {{0, 10, 0.8f}, {5, 10, 1.0f}, {10, 10, 1.2f}, {25, 10, 1.2f}, {-10, 10, 1.2f}, {5, 0, 1.2f},
                 {std::nanf(""), 10, 0.8f}};
    for (const auto& c : cases) EXPECT_NEAR(sound.PitchAt(c.speed, c.cruise), c.pitch, 1e-5) << c.speed << " " << c.cruise;
}

}  // namespace
}  // namespace traffic
