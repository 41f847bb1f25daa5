// A pause holds the player's vehicle still; the resume hands back the motion it had, its
// velocity and its turning alike, whatever it was doing.
#include <ostream>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "game/core/Manager.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_tests {
namespace {

using engine::Vec3;

struct MotionCase {
    const char* name;
    int level;
    Vec3 velocity;
    Vec3 angularVelocity;
};
void PrintTo(const MotionCase& c, std::ostream* out) { *out << c.name; }

// The first case has no spin, so it also checks that a resume adds none. The other two combine
// turning with velocity on more than one axis.
const MotionCase kMotions[] = {
    {"Level1CarRolling", 1, {0.0f, 0.0f, 10.4f}, {0.0f, 0.0f, 0.0f}},
    {"Level1CarTurningAndSliding", 1, {-6.0f, 0.5f, 7.0f}, {0.1f, 0.8f, -0.2f}},
    {"Level5TruckReversing", 5, {3.0f, 0.0f, -4.0f}, {0.0f, -0.4f, 0.0f}},
};

class PauseMotionTest : public WorldFixture, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(PauseMotionTest, ResumeHandsBackTheMotionHeldByThePause) {
    const MotionCase& c = GetParam();
    Stage(c.level);
    RunSeconds(1);
    Call(Play(), "StartLevel");
    RunFrames(2);
    engine::Rigidbody& body = *Play().mainPlayer->GetComponent<engine::Rigidbody>();
    // Set after the level has started and with no frame before Pause, so the motion being held is
    // exactly the case's numbers.
    body.SetVelocity(c.velocity);
    body.SetAngularVelocity(c.angularVelocity);

    Call(Play(), "Pause");
    RunFrames(30);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_EQ(glm::length(body.velocity()), 0.0f);
    Call(Play(), "Resume");
    // No RunFrames here: a simulated frame would let gravity and contacts change the motion before
    // the 0.001 tolerances below are checked.
    engine::PhysicsWorld::Get().Flush();
    EXPECT_FALSE(body.isKinematic());
    // The length of the difference compares direction as well as speed: {-6, 0.5, 7} is about 9.23
    // long, but 9.23 straight along z would fail.
    EXPECT_LT(glm::length(body.velocity() - c.velocity), 1e-3f);
    EXPECT_LT(glm::length(body.angularVelocity() - c.angularVelocity), 1e-3f);
    EXPECT_FALSE(Manager::Instance().pause);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Vehicles, PauseMotionTest, ::testing::ValuesIn(kMotions),
                         [](const ::testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::world_tests
