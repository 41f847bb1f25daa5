// A vehicle that leaves the world's ground: it is put back at its level's start, standing and
// ready to drive, the way the respawn control puts it back.
#include <ostream>
#include <string>

#include "addons/vehicle/CarController.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Manager.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_tests {
namespace {

using engine::Vec3;

struct FallCase {
    const char* name;
    int level;
    Vec3 start;
    Vec3 below;  // a spot under the ground the vehicle has slipped to, falling
};
void PrintTo(const FallCase& c, std::ostream* out) { *out << c.name; }

const FallCase kFalls[] = {
    {"Level1CarUnderTheHill", 1, {-225.79f, 14.09f, 302.37f}, {-200.0f, -60.0f, 480.0f}},
    {"Level5TruckUnderTheHarbour", 5, {-348.77f, 1.82f, -131.89f}, {-340.0f, -80.0f, -100.0f}},
    {"Level8CarUnderTheLookout", 8, {1004.5f, 36.6f, 97.7f}, {1010.0f, -55.0f, 100.0f}},
};

class WorldEdgeTest : public WorldFixture, public ::testing::WithParamInterface<FallCase> {};

TEST_P(WorldEdgeTest, AVehicleBelowTheWorldIsBackAtTheStartAndDrives) {
    const FallCase& c = GetParam();
    Stage(c.level);
    RunSeconds(1);
    Call(Play(), "StartLevel");
    engine::GameObject& vehicle = *Play().mainPlayer;
    auto* body = vehicle.GetComponent<engine::Rigidbody>();
    auto* controller = vehicle.GetComponent<vehicle::CarController>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(controller, nullptr);
    vehicle.transform().SetPosition(c.below);
    body->SetVelocity({0, -40, 0});
    RunFrames(2);
    EXPECT_LT(glm::length(vehicle.transform().position() - c.start), 0.5f);
    // It settles at the start; standing longer than a body takes to fall asleep, the gas
    // still takes it away.
    RunSeconds(4);
    EXPECT_LT(glm::length(vehicle.transform().position() - c.start), 1.5f);
    controller->SetInputOverride(1, 0, 0);
    RunSeconds(3);
    EXPECT_GT(glm::length(vehicle.transform().position() - c.start), 5.0f);
    EXPECT_FALSE(Manager::Instance().gameOver);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldEdgeTest, ::testing::ValuesIn(kFalls),
                         [](const ::testing::TestParamInfo<FallCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::world_tests
