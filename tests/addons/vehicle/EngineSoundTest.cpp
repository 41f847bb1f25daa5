/*
 * Drives a car and a truck on the physics fixture and checks how their engine loops follow speed
 * and gas. Setup gives each vehicle an audio source and an engine sound, then lets it settle. The
 * tests push the controller through input overrides, run frames, and read pitch and volume back
 * from the audio source. The last test needs no scene: it checks the revs rule directly.
 */
#include "addons/vehicle/EngineSound.h"

#include <memory>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "addons/vehicle/CarController.h"
#include "engine/audio/Audio.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "support/GameAudio.h"

namespace vehicle {
namespace {

using engine::AudioSource;

constexpr double kDt = 1.0 / 60.0;

// The driving fixture's car and truck with the game's idle loop and an engine sound each: the
// car in the voice of a small car, the truck in a lower one.
class EngineSoundTest : public engine::physicstest::PhysicsTest {
protected:
    // The physics suites run silent; these cars need the audio system the game runs.
    void AddSystems(engine::SystemStartup& startup) override {
        testsupport::AddHeadlessAudio(startup);
    }
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::RegisterAudioTypes(engine::TypeRegistry::Get());
        ASSERT_TRUE(Load("driving.json"));
        Fit("Car", 1.0f);
        Fit("Truck", 0.6f);
        RunSeconds(1.0);  // settle on the springs
    }
    void Fit(const std::string& name, float basePitch) {
        engine::GameObject& vehicle = Object("/" + name);
        auto& audio = vehicle.AddComponent<AudioSource>();
        // Neither play nor loop is set here, so a source later found playing and looping shows
        // that the engine sound started it.
        audio.playOnAwake = false;
        audio.clip = testsupport::EffectClip("EngineIdle.wav");
        vehicle.AddComponent<EngineSound>().basePitch = basePitch;
        Get<CarController>("/" + name).SetDriveInput(true);
    }
    AudioSource& Audio(const std::string& name) { return Get<AudioSource>("/" + name); }
    CarController& Car(const std::string& name) { return Get<CarController>("/" + name); }
    void RunUntilSpeed(CarController& car, float kmh) {
        // Gives up after 20 simulated seconds, so a car that never gets there fails the assertion
        // instead of hanging the test.
        for (double t = 0; t < 20 && car.ForwardSpeed() < kmh; t += kDt) RunFrames(1, kDt);
        ASSERT_GE(car.ForwardSpeed(), kmh);
    }
};

TEST_F(EngineSoundTest, PitchAndVolumeClimbWithSpeedAndFallWhenCoasting) {
    CarController& car = Car("Car");
    AudioSource& audio = Audio("Car");
    ASSERT_TRUE(audio.isPlaying());
    EXPECT_TRUE(audio.loop);
    EXPECT_NEAR(audio.pitch, 1.0f, 0.02f);  // ticking over
    const float idleVolume = audio.volume;
    car.SetInputOverride(1, 0, 0);
    std::vector<float> pitches;
    // The speeds must rise: the gas stays down between them, so each pitch is read further along
    // one continuous run.
    for (float kmh : {10.0f, 25.0f, 45.0f, 70.0f}) {
        RunUntilSpeed(car, kmh);
        pitches.push_back(audio.pitch);
    }
    for (std::size_t i = 1; i < pitches.size(); ++i) EXPECT_GT(pitches[i], pitches[i - 1] + 0.05f) << i;
    EXPECT_GT(audio.volume, idleVolume + 0.2f);
    // Revs stop at 1, so a base pitch of 1.0 tops out at 1.0 * (1 + 1.1) = 2.1.
    EXPECT_LT(pitches.back(), 2.2f);

    car.SetInputOverride(0, 0, 0);  // off the gas: slowing, the revs and volume drop
    // No frame has run since the gas was released, so this is still the volume under full gas.
    const float fullVolume = audio.volume;
    RunSeconds(3);
    EXPECT_LT(audio.pitch, pitches.back() - 0.05f);
    EXPECT_LT(audio.volume, fullVolume);
}

TEST_F(EngineSoundTest, EachVehicleClassHasItsOwnVoice) {
    for (const char* name : {"Car", "Truck"}) Car(name).SetInputOverride(1, 0, 0);
    // Both vehicles accelerate in the same frames, so the car keeps gaining speed while the truck
    // is still reaching 20.
    RunUntilSpeed(Car("Car"), 20);
    RunUntilSpeed(Car("Truck"), 20);
    // Pitch over voice is the revs, the same rule for both.
    EXPECT_LT(Audio("Truck").pitch, Audio("Car").pitch);
    EXPECT_NEAR(Audio("Truck").pitch / 0.6f, 1.0f + 1.1f * Get<EngineSound>("/Truck").revs(), 1e-4);
}

TEST_F(EngineSoundTest, TheEngineFallsSilentWithTheDriveInputOff) {
    Car("Car").SetDriveInput(false);
    RunSeconds(0.5);
    EXPECT_EQ(Audio("Car").volume, 0);
    Car("Car").SetDriveInput(true);
    RunSeconds(0.5);
    EXPECT_GT(Audio("Car").volume, 0.3f);
}

TEST(EngineSoundRevsTest, FollowSpeedShareAndThrottle) {
    struct Case {
        float kmh, top, throttle, revs;
    };
    // Revs are 0.8 * sqrt(speed / top) plus 0.2 * throttle: 37.5 of 150 gives 0.8 * 0.5 = 0.4.
    // Reversing counts by its size, speed beyond the top is capped, a top of 0 counts as full
    // share, and NaN in speed or throttle gives 0.
    const Case cases[] = {
        {0, 150, 0, 0},           {0, 150, 1, 0.2f},    {150, 150, 0, 0.8f}, {150, 150, 1, 1},
        {37.5f, 150, 0, 0.4f},    {-20, 25, 0, 0.7155f}, {300, 150, 1, 1},    {10, 0, 0, 0.8f},
        {std::nanf(""), 150, 1, 0}, {10, 150, std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kmh << " of " << c.top << " km/h, throttle " << c.throttle);
        EXPECT_NEAR(EngineSound::TargetRevs(c.kmh, c.top, c.throttle), c.revs, 1e-3);
    }
}

}  // namespace
}  // namespace vehicle
