// The key map: a rebound key is read under the name it stands in for, the key it replaced
// reads as nothing, and the last key pressed is known by its own name.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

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
