#include "game/core/Manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "addons/minigames/MinigamesTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/StateDump.h"
#include "game/GameTypes.h"
#include "game/core/FlagsDump.h"

namespace game {
namespace {

// Exits with 0 when the flags are as a fresh process finds them, else prints them and exits 1.
void ExitByFreshFlags() {
    const engine::Json flags = DescribeFlags(Manager::Instance());
    const engine::Json expected = {
        {"levelComplete", false},        {"pause", false},        {"gameOver", false},
        {"fromTyre", false},             {"fromPaint", false},    {"fromTyreRot", false},
        {"fromPaintRot", false},         {"adLoaded", false},     {"stickerMainColor", {0, 0, 0, 0}},
        {"bodyMainColor", {0, 0, 0, 0}}, {"tyreTexture", nullptr}};
    if (flags != expected) std::fprintf(stderr, "flags %s\n", flags.dump().c_str());
    std::exit(flags == expected ? 0 : 1);
}

// The flags object lives for the whole test process, so its initial state is checked in a
// fresh child process that runs nothing else first.
TEST(ManagerTest, StartsWithEveryFlagClearAndBothColoursZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitByFreshFlags(), ::testing::ExitedWithCode(0), "");
}

TEST(ManagerTest, EveryAccessReturnsTheSameObjectWithItsFlags) {
    Manager& first = Manager::Instance();
    const bool wasPaused = first.pause;
    first.pause = true;
    first.bodyMainColor = {0.25f, 0.5f, 0.75f, 1};

    Manager& second = Manager::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second.pause);
    const engine::Json flags = DescribeFlags(second);
    EXPECT_EQ(flags["pause"], true);
    EXPECT_EQ(flags["bodyMainColor"], engine::Json({0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(flags.size(), 11u);

    first.pause = wasPaused;
    first.bodyMainColor = {};
}

TEST(ManagerTest, TheStateDumpShowsTheFlagsOnceTheGameTypesAreRegistered) {
    engine::Engine running;
    minigames::RegisterMinigamesTypes(engine::TypeRegistry::Get());
    RegisterGameTypes(engine::TypeRegistry::Get());
    Manager::Instance().fromTyreRot = true;
    const engine::Json dump = engine::StateDump::Build();
    Manager::Instance().fromTyreRot = false;
    engine::Json expected = DescribeFlags(Manager::Instance());
    expected["fromTyreRot"] = true;
    ASSERT_TRUE(dump.contains("flags"));
    EXPECT_EQ(dump["flags"], expected);
}

}  // namespace
}  // namespace game
