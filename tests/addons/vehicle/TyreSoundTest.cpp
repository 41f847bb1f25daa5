// The tyres heard: a squeal on a hard stop or a slide, a rumble on rough ground, silence while
// the car rolls gently on the road.
#include "addons/vehicle/TyreSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "addons/vehicle/CarController.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "support/GameAudio.h"

namespace vehicle {
namespace {

constexpr double kDt = 1.0 / 60.0;

// The driving fixture's car with a TyreSound and two looping sources for it to control. The tests
// judge it by the state of those sources, so the audio system itself is not kept.
class TyreSoundTest : public engine::physicstest::PhysicsTest {
protected:
    void AddSystems(engine::SystemStartup& startup) override {
        testsupport::AddHeadlessAudio(startup);
    }
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::RegisterAudioTypes(engine::TypeRegistry::Get());
        ASSERT_TRUE(Load("driving.json"));
        engine::GameObject& car = Object("/Car");
        tyres_ = &car.AddComponent<TyreSound>();
        tyres_->squeal = engine::Ref<engine::AudioSource>(&Loop(car, "Squeal", "Squeal.wav"));
        tyres_->rumble = engine::Ref<engine::AudioSource>(&Loop(car, "Rumble", "Rumble.wav"));
        Get<CarController>("/Car").SetDriveInput(true);
        RunSeconds(1.0);  // settle on the springs
    }
    // Gives each loop a holder object of its own, so squeal and rumble can start, stop and change
    // volume separately. The source does not play on awake, which leaves starting it to TyreSound.
    // The returned reference points to a component on that holder.
    engine::AudioSource& Loop(engine::GameObject& car, const std::string& name, const std::string& clip) {
        engine::GameObject& holder = engine::GameObject::Create(car.name() + name);
        auto& source = holder.AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.clip = testsupport::EffectClip(clip);
        return source;
    }
    CarController& Car() { return Get<CarController>("/Car"); }
    // Drives with the given input for `seconds`, returning the loudest squeal and rumble heard.
    std::pair<float, float> Drive(float throttle, float brake, float steer, double seconds) {
        // Set once, the override stays in force for the whole loop and after it, until the next
        // call replaces it.
        Car().SetInputOverride(throttle, brake, steer);
        float squeal = 0, rumble = 0;
        for (double t = 0; t < seconds; t += kDt) {
            RunFrames(1, kDt);
            // A stopped source counts as 0 whatever volume is still set on it.
            squeal = std::max(squeal, tyres_->squeal->isPlaying() ? tyres_->squeal->volume : 0.0f);
            rumble = std::max(rumble, tyres_->rumble->isPlaying() ? tyres_->rumble->volume : 0.0f);
        }
        return {squeal, rumble};
    }

    TyreSound* tyres_ = nullptr;
};

TEST_F(TyreSoundTest, AGentleDriveIsQuietAndAHardStopSqueals) {
    const auto [cruiseSqueal, cruiseRumble] = Drive(0.6f, 0, 0, 5);
    EXPECT_EQ(cruiseSqueal, 0.0f);
    EXPECT_EQ(cruiseRumble, 0.0f) << "no rough ground named";
    // The stop needs real speed to squeal from, so the test ends here if the cruise did not get
    // past 20 km/h.
    ASSERT_GT(Car().CurrentSpeed(), 20.0f);
    EXPECT_GT(Drive(0, 1, 0, 2).first, 0.3f * tyres_->squealVolume);
    // Standing still, the squeal has faded and its channel is free again.
    Drive(0, 1, 0, 2);
    EXPECT_FALSE(tyres_->squeal->isPlaying());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TyreSoundTest, RoughGroundRumblesWithSpeed) {
    // The gentle drive leaves this list unset and expects no rumble on the same ground; naming the
    // ground here is what makes it rough.
    tyres_->roughGround = engine::Array<std::string>(std::vector<std::string>{"Ground"});
    EXPECT_EQ(Drive(0, 0, 0, 1).second, 0.0f) << "standing still is silent";
    // Full rumble from 25 km/h.
    const float loudest = Drive(1, 0, 0, 6).second;
    // Just past the 25 km/h of full rumble, so a low volume below cannot be blamed on a slow car.
    ASSERT_GT(Car().CurrentSpeed(), 26.0f);
    EXPECT_GT(loudest, 0.8f * tyres_->rumbleVolume);
    EXPECT_GT(tyres_->rough(), 0.8f);
}

// Slip and braking are each tried alone: slip 0.15 is silent and 0.35 gives half, while a
// deceleration of 7.25 gives half and 12 gives full squeal. At 3 km/h even both together are
// silent. The sign of the speed does not matter, as -30 km/h squeals fully, and a NaN slip gives
// 0.
TEST(TyreSquealTest, RampsFromSlipOrBrakingAboveWalkingPace) {
    TyreSound tyres;
    const struct {
        float slip, deceleration, kmh, squeal;
    } cases[] = {{0, 0, 40, 0},    {0.15f, 0, 40, 0},  {0.35f, 0, 40, 0.5f}, {0.9f, 0, 40, 1},
                 {0, 7.25f, 40, 0.5f}, {0, 12, 40, 1}, {0.9f, 12, 3, 0},      {std::nanf(""), 0, 40, 0},
                 {0.9f, 0, -30, 1}};
    for (const auto& c : cases) {
        EXPECT_NEAR(tyres.SquealFor(c.slip, c.deceleration, c.kmh), c.squeal, 1e-5)
            << c.slip << " " << c.deceleration << " " << c.kmh;
    }
}

}  // namespace
}  // namespace vehicle
