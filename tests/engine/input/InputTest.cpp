#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    ~InputTest() override { Input::Reset(); }
};

TEST_F(InputTest, AClaimedKeyIsHiddenUntilItIsLetGoAndPressedAgain) {
    Input::Claim("W");  // not held: nothing to claim
    Input::SetKey("w", true);
    EXPECT_TRUE(Input::GetKeyDown("W"));
    Input::Claim("W");
    EXPECT_FALSE(Input::GetKey("W"));
    EXPECT_FALSE(Input::GetKeyDown("w"));
    EXPECT_TRUE(Input::IsKeyHeld("W")) << "the claimer still sees it";
    Input::BeginFrame();
    Input::SetKey("W", false);
    EXPECT_TRUE(Input::GetKeyUp("W"));
    Input::BeginFrame();
    Input::SetKey("W", true);
    EXPECT_TRUE(Input::GetKey("W"));
    EXPECT_TRUE(Input::GetKeyDown("W"));
}

TEST_F(InputTest, AClaimedAxisReadsZeroUntilItComesBackToRest) {
    Input::SetAxis("Gamepad leftx", 0.1f);
    Input::ClaimAxis("Gamepad leftx");  // at rest: nothing to claim
    Input::SetAxis("Gamepad leftx", -0.9f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Gamepad leftx"), -0.9f);
    Input::ClaimAxis("Gamepad leftx");
    EXPECT_FLOAT_EQ(Input::GetAxis("Gamepad leftx"), 0);
    EXPECT_FLOAT_EQ(Input::GetRawAxis("Gamepad leftx"), -0.9f);
    Input::SetAxis("Gamepad leftx", -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Gamepad leftx"), 0) << "still pushed";
    Input::SetAxis("Gamepad leftx", -0.1f);
    Input::SetAxis("Gamepad leftx", -0.7f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Gamepad leftx"), -0.7f);
}

}  // namespace
}  // namespace engine
