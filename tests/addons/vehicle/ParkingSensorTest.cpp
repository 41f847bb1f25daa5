/*
 * Checks a parking sensor that turns the gap to an obstacle into a band, a beep rate, a steady
 * tone and a label. The fixture puts the sensor on a HUD object beside its text and tone and lets
 * the car settle; the tests then place boxes with Block and usually approach them with Creep,
 * reading the sensor after each frame. The band and interval tables are checked on a bare sensor
 * without a scene.
 */
#include "addons/vehicle/ParkingSensor.h"

#include <memory>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <string>

#include "addons/vehicle/CarController.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "support/GameAudio.h"

namespace vehicle {
namespace {

constexpr double kDt = 1.0 / 60.0;

// The driving fixture's car (its nose 2.1 m ahead of its origin, its tail 2.1 m behind) and a
// HUD object with the sensor, its steady tone and its label.
class ParkingSensorTest : public engine::physicstest::PhysicsTest {
protected:
    // The physics suites run silent; these cars need the audio system the game runs.
    void AddSystems(engine::SystemStartup& startup) override {
        system_ = &testsupport::AddHeadlessAudio(startup);
    }
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::RegisterAudioTypes(engine::TypeRegistry::Get());
        engine::RegisterUiTypes(engine::TypeRegistry::Get());
        ASSERT_TRUE(Load("driving.json"));
        engine::GameObject& hud = engine::GameObject::Create("SensorHud");
        hud.AddComponent<engine::Text>();
        auto& tone = hud.AddComponent<engine::AudioSource>();
        // With this off, a playing tone can be put down to the sensor and not to the source
        // starting by itself.
        tone.playOnAwake = false;
        tone.clip = testsupport::EffectClip("SensorTone.wav");
        // The sensor is handed neither the text nor the tone, so both are placed on its own object
        // before it is added.
        sensor_ = &hud.AddComponent<ParkingSensor>();
        sensor_->beepClip = testsupport::EffectClip("SensorBeep.wav");
        Car().SetDriveInput(true);
        RunSeconds(1.0);
    }
    CarController& Car() { return Get<CarController>("/Car"); }
    engine::AudioSource& Tone() { return Get<engine::AudioSource>("/SensorHud"); }
    std::string Label() { return Get<engine::Text>("/SensorHud").text; }
    // A solid box across the z axis, `height` tall, its near face at z.
    void Block(const std::string& name, float z, float height) {
        engine::GameObject& block = engine::GameObject::Create(name);
        block.SetActive(false);
        // Half the height as y rests the box on y 0, and half its 1 m depth is added to z: a 2 m
        // wall at z 6.1 is centred at y 1, z 6.6.
        block.transform().SetPosition({0, height / 2, z + 0.5f});
        block.AddComponent<engine::BoxCollider>().size = {8, height, 1};
        block.SetActive(true);
    }
    // Creeps at about walking pace, forward or backward, for up to `seconds`, calling `each` every frame.
    template <class F>
    void Creep(bool forward, double seconds, F&& each) {
        for (double t = 0; t < seconds; t += kDt) {
            const float kmh = std::abs(Car().ForwardSpeed());
            // A simple on-off governor: push below 4 km/h, coast above it. The speed is taken
            // without its sign so that it works in reverse too.
            const float push = kmh < 4 ? 0.35f : 0.0f;
            // From a standstill the brake input drives the car backward, so reversing puts the
            // push in the second slot.
            Car().SetInputOverride(forward ? push : 0, forward ? 0 : push, 0);
            RunFrames(1, kDt);
            each();
        }
    }
    engine::AudioSystem* system_ = nullptr;
    ParkingSensor* sensor_ = nullptr;
};

TEST_F(ParkingSensorTest, CreepingAtAWallTheBandAndTheBeepRateClimbToASteadyTone) {
    Block("Wall", 2.1f + 4.0f, 2);  // 4 m ahead of the nose
    int lastBand = 0;
    // Starts above any interval the sensor gives, so the first comparison passes.
    float lastInterval = 10;
    int beeps = 0;
    bool steadyHeard = false;
    std::size_t shotsBefore = 0;
    Creep(true, 12, [&] {
        if (sensor_->band() == 0) return;
        EXPECT_EQ(sensor_->side(), "front");
        EXPECT_GE(sensor_->band(), lastBand) << "at " << sensor_->distance() << " m";
        lastBand = sensor_->band();
        // Band 0 has already returned, so a positive interval means separate beeps and zero means
        // the steady tone.
        if (sensor_->beepInterval() > 0) {
            EXPECT_LE(sensor_->beepInterval(), lastInterval + 1e-4f);
            lastInterval = sensor_->beepInterval();
            EXPECT_FALSE(Tone().isPlaying());
        } else {
            steadyHeard = steadyHeard || Tone().isPlaying();
        }
        // A rise in the number of one-shots marks a new beep. The number drops again as shots end,
        // so the previous value has to be refreshed on each frame that gets this far.
        if (system_->oneShots().size() > shotsBefore) ++beeps;
        shotsBefore = system_->oneShots().size();
    });
    EXPECT_EQ(lastBand, 4);
    EXPECT_TRUE(steadyHeard);
    EXPECT_EQ(Label(), "FRONT STOP");
    EXPECT_LT(sensor_->distance(), 0.3f);
    EXPECT_GE(beeps, 3);
    EXPECT_LT(lastInterval, 0.3f);
}

TEST_F(ParkingSensorTest, ReversingTowardsAKerbReportsTheRear) {
    // Block takes the face with the lower z, which here is the far one. The box spans z -5.1 to
    // -4.1, and the tail is at -2.1.
    Block("Kerb", -2.1f - 2.0f - 1.0f, 0.15f);  // its near face 2 m behind the tail
    int highest = 0;
    std::string label;
    Creep(false, 6, [&] {
        // Looks only at frames where the band climbs, so the label kept is the one shown on
        // reaching the highest band.
        if (sensor_->band() <= highest) return;
        highest = sensor_->band();
        EXPECT_EQ(sensor_->side(), "rear");
        label = Label();
    });
    EXPECT_GE(highest, 3);
    // Searching backward from position 0 can match only at the start, so this is a starts-with
    // test.
    EXPECT_EQ(label.rfind("REAR ", 0), 0u) << label;
}

TEST_F(ParkingSensorTest, OffAboveWalkingPaceAndInTheOpen) {
    RunFrames(5, kDt);
    EXPECT_EQ(sensor_->band(), 0) << "the ground is no obstacle";
    EXPECT_EQ(Label(), "");
    Block("Wall", 2.1f + 30.0f, 2);
    Car().SetInputOverride(1, 0, 0);
    for (double t = 0; t < 10 && Car().ForwardSpeed() < 25; t += kDt) RunFrames(1, kDt);
    Car().SetInputOverride(0, 1, 0);  // braking hard towards the wall: off until slow again
    bool sawFastBand = false;
    for (double t = 0; t < 4; t += kDt) {
        RunFrames(1, kDt);
        // This is the body's speed in m/s in any direction, unlike ForwardSpeed in km/h; 2.6 m/s
        // is about 9.4 km/h.
        const bool fast = glm::length(Get<engine::Rigidbody>("/Car").velocity()) > 2.6f;
        if (fast && sensor_->band() != 0) sawFastBand = true;
    }
    EXPECT_FALSE(sawFastBand);
}

TEST(ParkingSensorBandsTest, BandsAndBeepIntervalsFollowTheGap) {
    ParkingSensor sensor;
    struct Case {
        float gap;
        int band;
        float interval;
    };
    // A gap equal to a limit belongs to the farther band: 1.0 is band 1, 0.99 is band 2. Between
    // 1.5 and 0.3 m the interval falls in a straight line from 0.7 to 0.12 s, so 0.6 gives 0.12 +
    // 0.3 / 1.2 * 0.58 = 0.265. An interval of 0 is the steady tone and -1 is silence, which
    // covers negative and NaN gaps.
    const Case cases[] = {{-1, 0, -1}, {1.6f, 0, -1}, {1.5f, 0, -1}, {1.49f, 1, 0.6952f}, {1.0f, 1, 0.4583f},
                          {0.99f, 2, 0.4535f}, {0.6f, 2, 0.2650f}, {0.59f, 3, 0.2602f}, {0.3f, 3, 0.12f}, {0.29f, 4, 0}, {0, 4, 0}, {std::nanf(""), 0, -1}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.gap);
        EXPECT_EQ(sensor.BandFor(c.gap), c.band);
        EXPECT_NEAR(sensor.IntervalFor(c.gap), c.interval, 1e-3);
    }
}

}  // namespace
}  // namespace vehicle
