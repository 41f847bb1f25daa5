// The input layer: claimed keys and axes hidden from other readers until let go, and the key
// map reading a rebound key under the name it stands in for.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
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

TEST_F(InputTest, AKeyMapReadsAReboundKeyUnderItsNewName) {
    Input::SetKeyMap({{"I", "W"}, {"W", ""}, {"k", "s"}});
    struct Case {
        const char* pressed;
        const char* readAs;  // nullptr: nothing reads it
    };
    const Case cases[] = {{"I", "W"}, {"i", "W"}, {"K", "S"}, {"W", nullptr}, {"Up", "Up"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        Input::BeginFrame();
        Input::SetKey(c.pressed, true);
        EXPECT_EQ(Input::LastKeyDown(), c.pressed);
        for (const char* name : {"W", "S", "I", "K", "Up"}) {
            const bool expected = c.readAs && std::string(name) == c.readAs;
            EXPECT_EQ(Input::GetKey(name), expected) << name;
            EXPECT_EQ(Input::GetKeyDown(name), expected) << name;
        }
        Input::SetKey(c.pressed, false);
        EXPECT_FALSE(Input::GetKey(c.readAs ? c.readAs : c.pressed));
    }
    Input::BeginFrame();
    EXPECT_EQ(Input::LastKeyDown(), "");
}

TEST_F(InputTest, ChangingTheKeyMapLetsGoOfHeldKeys) {
    Input::SetKey("W", true);
    Input::SetKeyMap({{"I", "W"}, {"W", ""}});
    EXPECT_FALSE(Input::GetKey("W"));
    EXPECT_TRUE(Input::GetKeyUp("W"));
    // The old key's release later changes nothing; an empty map gives every key back.
    Input::SetKey("W", false);
    Input::SetKeyMap({});
    Input::SetKey("W", true);
    EXPECT_TRUE(Input::GetKey("W"));
}

}  // namespace
}  // namespace engine
