#include "addons/vehicle/WheelVisuals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "addons/vehicle/CarController.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace vehicle {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

constexpr double kDt = 1.0 / 60.0;
constexpr float kTurn = 2.0f * glm::pi<float>();

// How a drawn wheel stands turned from its authored rotation: steered about the vehicle's up axis,
// spun about its axle (positive: rolling forward, its top moving ahead).
struct WheelTurn {
    float steerDegrees;
    float spin;
};

WheelTurn TurnOf(const Quat& local, const Quat& authored) {
    const Quat turn = local * glm::inverse(authored);
    const Vec3 right = turn * Vec3(1, 0, 0);
    const float steer = std::atan2(-right.z, right.x);
    const Vec3 ahead(std::sin(steer), 0, std::cos(steer));
    const Vec3 up = turn * Vec3(0, 1, 0);
    return {glm::degrees(steer), std::atan2(glm::dot(up, ahead), up.y)};
}

// Follows each drawn wheel frame by frame: how far it has spun in all, against how far its vehicle
// moved along its own forward axis.
class Tracker {
public:
    Tracker(GameObject& vehicle, std::vector<GameObject*> wheels) : vehicle_(vehicle), wheels_(std::move(wheels)) {
        for (GameObject* w : wheels_) authored_.push_back(w->transform().localRotation());
        spun_.assign(wheels_.size(), 0);
        last_ = Turns();
        position_ = vehicle_.transform().position();
    }
    void Sample() {
        const std::vector<WheelTurn> now = Turns();
        for (std::size_t i = 0; i < now.size(); ++i) spun_[i] += std::remainder(now[i].spin - last_[i].spin, kTurn);
        last_ = now;
        const Vec3 position = vehicle_.transform().position();
        rolled_ += glm::dot(position - position_, vehicle_.transform().forward());
        position_ = position;
    }
    float rolled() const { return rolled_; }
    float spun(std::size_t wheel) const { return spun_[wheel]; }
    float steer(std::size_t wheel) const { return last_[wheel].steerDegrees; }

private:
    std::vector<WheelTurn> Turns() const {
        std::vector<WheelTurn> out;
        for (std::size_t i = 0; i < wheels_.size(); ++i) out.push_back(TurnOf(wheels_[i]->transform().localRotation(), authored_[i]));
        return out;
    }
    GameObject& vehicle_;
    std::vector<GameObject*> wheels_;
    std::vector<Quat> authored_;
    std::vector<float> spun_;
    std::vector<WheelTurn> last_;
    Vec3 position_;
    float rolled_ = 0;
};

class WheelVisualsTest : public engine::physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ASSERT_TRUE(Load("wheel_visuals.json"));
        RunSeconds(1.0);  // settle on the springs
    }
    std::vector<GameObject*> Wheels(const std::string& root, std::initializer_list<const char*> names) {
        std::vector<GameObject*> out;
        for (const char* n : names) out.push_back(&Object(root + n));
        return out;
    }
};

// The car carrier's drawn wheels: the front axle (first two) and the two rear axles.
struct DriveCase {
    const char* name;
    float throttle, brake, steer;
    float spinShare;  // how close each wheel's spin comes to the distance rolled over its radius
};
void PrintTo(const DriveCase& c, std::ostream* out) { *out << c.name; }

class TruckWheels : public WheelVisualsTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(TruckWheels, SpinByTheDistanceRolledAndOnlyTheFrontOnesSteer) {
    const DriveCase& c = GetParam();
    CarController& car = Get<CarController>("/Truck");
    car.SetDriveInput(true);
    car.SetInputOverride(c.throttle, c.brake, c.steer);
    Tracker wheels(Object("/Truck"), Wheels("/Truck/Body/", {"Wheel3L", "Wheel3R", "Wheel1L", "Wheel1R", "Wheel2L", "Wheel2R"}));
    for (int frame = 0; frame < 240; ++frame) {
        RunFrames(1, kDt);
        wheels.Sample();
    }
    ASSERT_GT(std::fabs(wheels.rolled()), 3.0f);
    const float expected = wheels.rolled() / 0.5f;
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE("drawn wheel " + std::to_string(i));
        EXPECT_NEAR(wheels.spun(i), expected, std::fabs(expected) * (1 - c.spinShare));
        if (i < 2) {
            EXPECT_NEAR(wheels.steer(i), car.SteerAngle(), 0.5f);
        } else {
            EXPECT_NEAR(wheels.steer(i), 0.0f, 0.01f);
        }
    }
    if (c.steer != 0) {
        EXPECT_GT(std::fabs(car.SteerAngle()), 5.0f);
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Drives, TruckWheels,
                         ::testing::Values(DriveCase{"Forward", 1, 0, 0, 0.97f}, DriveCase{"Reversing", 0, 1, 0, 0.97f},
                                           DriveCase{"TurningRight", 0.6f, 0, 1, 0.9f},
                                           DriveCase{"TurningLeft", 0.6f, 0, -1, 0.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a controller (a traffic car its lane moves) the wheels spin by the distance the object
// moves along its forward axis, forwards and back, whichever way each wheel was authored.
TEST_F(WheelVisualsTest, WithoutAControllerSpinByTheDistanceMoved) {
    GameObject& cart = Object("/Cart");
    Tracker wheels(cart, Wheels("/Cart/", {"Wheel0", "Wheel1", "Wheel2", "Wheel3"}));
    const Vec3 step = cart.transform().forward() * 0.05f;
    const struct {
        int frames;
        float sign;
    } legs[] = {{200, 1}, {120, -1}};
    for (const auto& leg : legs) {
        const float before = wheels.rolled();
        std::vector<float> start;
        for (std::size_t i = 0; i < 4; ++i) start.push_back(wheels.spun(i));
        for (int frame = 0; frame < leg.frames; ++frame) {
            cart.transform().SetPosition(cart.transform().position() + step * leg.sign);
            RunFrames(1, kDt);
            wheels.Sample();
        }
        const float rolled = wheels.rolled() - before;
        EXPECT_NEAR(rolled, leg.sign * 0.05f * static_cast<float>(leg.frames), 1e-3f);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE("wheel " + std::to_string(i));
            EXPECT_NEAR(wheels.spun(i) - start[i], rolled / 0.33f, 0.01f);
            EXPECT_NEAR(wheels.steer(i), 0.0f, 0.01f);
        }
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vehicle
