// The edge of the world, played through the real binary: level 1's car reversed all the way
// north from its start meets the wall at the edge of the terrain instead of falling off it, and
// the respawn control then hands back a car that drives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/GameDump.h"
#include "tests/game/world/WorldHarness.h"

namespace game::world_tests {
namespace {

using testsupport::DumpObject;
using testsupport::ReadDump;

constexpr float kNorthEdge = 510.0f;
const float kStart[3] = {-225.79f, 14.09f, 302.37f};

class WorldEdgeHarnessTest : public WorldHarnessTest {
protected:
    static nlohmann::json CarPosition(const nlohmann::json& dump) {
        const nlohmann::json* car = DumpObject(dump, "/Cars/Car2");
        return car ? (*car)["position"] : nlohmann::json();
    }
    static float FromStart(const nlohmann::json& at) {
        return std::hypot(at[0].get<float>() - kStart[0], at[2].get<float>() - kStart[2]);
    }
};

TEST_F(WorldEdgeHarnessTest, ReversingOffTheNorthEdgeStopsAtItsWallAndRespawnDrivesAgain) {
    const std::string script = Script("edge.json", R"([
        {"at": 0.5, "tap": "/Canvas/StoryPanel/Start"},
        {"at": 1.0, "key": "S", "down": true},
        {"at": 45.0, "key": "S", "down": false},
        {"at": 46.0, "tap": "/Canvas/ControlBt/Respawn"},
        {"at": 50.0, "press": "/Canvas/ControlBt/Gas"}])");
    const WorldRun run = Run({"--scene", "GamePlay", "--set", "CurrentLevel=1", "--input", script, "--seconds", "54",
                              "--dump-at", "45=" + Path("edge.json").string(), "--dump-at",
                              "49.5=" + Path("reset.json").string(), "--dump", Path("end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const nlohmann::json edge = CarPosition(ReadDump(Path("edge.json").string()));
    ASSERT_TRUE(edge.is_array());
    EXPECT_GT(edge[2].get<float>(), kNorthEdge - 10.0f) << "did not reach the edge";
    EXPECT_LE(edge[2].get<float>(), kNorthEdge);
    EXPECT_GT(edge[1].get<float>(), -5.0f) << "fell off the world";

    const nlohmann::json reset = CarPosition(ReadDump(Path("reset.json").string()));
    EXPECT_LT(FromStart(reset), 1.0f);
    const nlohmann::json end = ReadDump(Path("end.json").string());
    EXPECT_GT(FromStart(CarPosition(end)), 5.0f) << "the car stands frozen at the start";
    EXPECT_FALSE(end["flags"]["gameOver"].get<bool>());
    EXPECT_EQ(run.log.find("\nerror "), std::string::npos) << run.log;
}

}  // namespace
}  // namespace game::world_tests
