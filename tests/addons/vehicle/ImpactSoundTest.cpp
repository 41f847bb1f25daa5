/*
 * Drives the fixture's car at full throttle into a wall set at one of three distances and checks
 * how loud the hit sounds, a longer run-up giving a harder hit. The fixture builds the wall, fits
 * the car with the sound and lets it settle; the wall tests then step frame by frame and read the
 * one-shots from the audio system kept in system_. A last test needs no scene and checks the curve
 * from impulse to volume directly.
 */
#include "addons/vehicle/ImpactSound.h"

#include <memory>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ostream>
#include <string>

#include "addons/vehicle/CarController.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "support/GameAudio.h"

namespace vehicle {
namespace {

constexpr double kDt = 1.0 / 60.0;

struct WallCase {
    float wallZ;               // metres ahead of the car, which drives at it on full gas
    float minVolume, maxVolume;
};
void PrintTo(const WallCase& c, std::ostream* out) { *out << "wall at " << c.wallZ << " m"; }

// The driving fixture's car with an impact sound, and a wall across its path.
class ImpactSoundTest : public engine::physicstest::PhysicsTest, public ::testing::WithParamInterface<WallCase> {
protected:
    // The physics suites run silent; these cars need the audio system the game runs.
    void AddSystems(engine::SystemStartup& startup) override {
        system_ = &testsupport::AddHeadlessAudio(startup);
    }
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::RegisterAudioTypes(engine::TypeRegistry::Get());
        ASSERT_TRUE(Load("driving.json"));
        engine::GameObject& wall = engine::GameObject::Create("Wall");
        wall.SetActive(false);
        // The position is the box's centre and the box is 1 m deep, so its near face stands half a
        // metre closer: wallZ 3 puts the centre at z 5.1 and the face at 4.6.
        wall.transform().SetPosition({0, 1, GetParam().wallZ + 2.1f});  // the car's nose is 2.1 m ahead
        wall.AddComponent<engine::BoxCollider>().size = {12, 2, 1};
        wall.SetActive(true);
        auto& impact = Object("/Car").AddComponent<ImpactSound>();
        impact.clip = testsupport::EffectClip("Impact.wav");
        Get<CarController>("/Car").SetDriveInput(true);
        RunSeconds(1.0);
    }
    engine::AudioSystem* system_ = nullptr;
};

TEST_P(ImpactSoundTest, AHarderHitThudsLouderAndOnce) {
    CarController& car = Get<CarController>("/Car");
    car.SetInputOverride(1, 0, 0);
    float loudest = 0;
    int thuds = 0;
    float speed = 0;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        // Frozen once a hit is heard, so the failure message gives the speed going in, not the
        // speed after the wall has slowed the car.
        if (thuds == 0) speed = car.ForwardSpeed();
        RunFrames(1, kDt);
        if (!system_->oneShots().empty() && loudest == 0) ++thuds;
        for (const auto& shot : system_->oneShots()) loudest = std::max(loudest, shot.volume);
    }
    SCOPED_TRACE(testing::Message() << "hit at " << speed << " km/h");
    EXPECT_EQ(thuds, 1);
    EXPECT_GE(loudest, GetParam().minVolume);
    EXPECT_LE(loudest, GetParam().maxVolume);
}

// The same walls tagged as traffic: every hit, however soft, is the heavier crash at full volume.
TEST_P(ImpactSoundTest, StrikingTrafficCrashesInsteadOfThudding) {
    Object("/Wall").SetTag("TrafficCar");
    auto& impact = Get<ImpactSound>("/Car");
    impact.crashClip = testsupport::EffectClip("Crash.wav");
    // The wall carries the second tag, so matching just the first entry would not pass.
    impact.crashTags = engine::Array<std::string>(std::vector<std::string>{"Public", "TrafficCar"});
    Get<CarController>("/Car").SetInputOverride(1, 0, 0);
    int crashes = 0;
    bool sounding = false;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        RunFrames(1, kDt);
        for (const auto& shot : system_->oneShots()) {
            EXPECT_EQ(shot.clip, impact.crashClip) << "a thud instead of the crash";
            EXPECT_EQ(shot.volume, 1.0f);
        }
        // A crash is counted on the change from silence to sound, so one shot ringing over many
        // frames counts once.
        if (!system_->oneShots().empty() && !sounding) ++crashes;
        sounding = !system_->oneShots().empty();
    }
    EXPECT_EQ(crashes, 1);
}

// The test names cut the distance to whole metres and must stay unique, so 3.2 and 3.7 could not
// both be added.
INSTANTIATE_TEST_SUITE_P(Walls, ImpactSoundTest,
                         ::testing::Values(WallCase{3, 0.25f, 0.5f}, WallCase{15, 0.5f, 0.9f}, WallCase{60, 0.9f, 1.0f}),
                         [](const auto& info) { return "WallAt" + std::to_string(static_cast<int>(info.param.wallZ)) + "m"; });

TEST(ImpactSoundVolumeTest, GrowsWithTheImpulseAboveTheThreshold) {
    ImpactSound sound;
    struct Case {
        float impulse, volume;
    };
    // The volume jumps from 0 to 0.25 at impulse 1500, then rises in a straight line to 1 at
    // 15000: 8250 is halfway, giving 0.25 + 0.5 * 0.75 = 0.625. Negative and NaN impulses must be
    // silent.
    const Case cases[] = {{0, 0}, {1499, 0}, {1500, 0.25f}, {8250, 0.625f}, {15000, 1}, {90000, 1}, {-5, 0},
                          {std::nanf(""), 0}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.impulse);
        EXPECT_NEAR(sound.VolumeFor(c.impulse), c.volume, 1e-5);
    }
}

}  // namespace
}  // namespace vehicle
