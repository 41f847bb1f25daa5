/*
 * Loads a small scene with a player, a truck, a camera and a map object, runs frames, and checks
 * where the camera and the marker end up. The fixture writes the scene to a temporary file and
 * loads it before each test. One parameterised test covers both map modes; another switches the
 * map to a different object and then destroys that object. The map does its work during frames, so
 * each check of a transform comes after RunFrames.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <string>

#include "addons/minimap/MiniMap.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace minimap {
namespace {

using engine::Vec3;

constexpr const char* kScene = R"({"scene": "Map", "objects": [
  {"name": "Player", "position": [10, 1, 5], "euler": [0, 30, 0]},
  {"name": "Truck", "position": [-40, 2, 80], "euler": [0, 270, 0]},
  {"name": "MapCamera"},
  {"name": "Map", "components": [{"type": "MiniMap", "fields": {"player": "/Player", "mapCamera": "/MapCamera", "playerIcon": "/Map/Icon", "height": 50}}],
   "children": [{"name": "Icon"}]}
]})";

class MiniMapTest : public engine::physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        const std::string path = ::testing::TempDir() + "zelvora_minimap_" + std::to_string(::getpid()) + ".json";
        // The temporary stream closes at the end of this statement, so the whole text is written
        // before LoadFileNow opens the path.
        std::ofstream(path) << kScene;
        ASSERT_TRUE(engine().scenes().LoadFileNow(path));
    }
    static Vec3 Heading(float yawDegrees) {
        // Yaw runs from +z towards +x: 0 gives (0, 0, 1) and 30 gives (0.5, 0, 0.866).
        const float yaw = glm::radians(yawDegrees);
        return {std::sin(yaw), 0, std::cos(yaw)};
    }
};

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

struct MapCase {
    const char* name;
    bool rotateWithPlayer;
    float mapUpYaw;   // where the top of the map points
    float iconTurn;   // the marker's local z angle, read back in [0, 360)
};
void PrintTo(const MapCase& c, std::ostream* out) { *out << c.name; }

class MapViews : public MiniMapTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MapViews, TheCameraLooksDownOnThePlayerAndTheMarkerShowsItsHeading) {
    const MapCase& c = GetParam();
    Get<MiniMap>("/Map").rotateWithPlayer = c.rotateWithPlayer;
    RunFrames(1);
    const engine::Transform& camera = Object("/MapCamera").transform();
    ExpectNear(camera.position(), {10, 51, 5});
    ExpectNear(camera.forward(), {0, -1, 0});
    // Looking straight down still leaves the turn about the vertical open, so the up vector is
    // what tells which way the top of the map points.
    ExpectNear(camera.up(), Heading(c.mapUpYaw));
    // The player faces 30 degrees. A map that turns with it leaves the marker at 0; with north up
    // the marker turns by -30, read back as 330.
    EXPECT_NEAR(Object("/Map/Icon").transform().localEulerAngles().z, c.iconTurn, 1e-3f);
    // It follows the player as it drives.
    Object("/Player").transform().SetPosition({12, 1, 9});
    RunFrames(1);
    ExpectNear(camera.position(), {12, 51, 9});
}

INSTANTIATE_TEST_SUITE_P(Modes, MapViews,
                         ::testing::Values(MapCase{"TurningWithThePlayer", true, 30, 0}, MapCase{"NorthUp", false, 0, 330}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniMapTest, TracksAnotherPlayerAndSurvivesTheTrackedOneGoing) {
    MiniMap& map = Get<MiniMap>("/Map");
    map.SetPlayer(Object("/Truck").transform());
    RunFrames(1);
    EXPECT_EQ(map.Player(), &Object("/Truck"));
    // The truck's y of 2 plus the height of 50 gives 52.
    ExpectNear(Object("/MapCamera").transform().position(), {-40, 52, 80});
    engine::Destroy(Object("/Truck"));
    RunFrames(2);
    EXPECT_EQ(map.Player(), nullptr);
    ExpectNear(Object("/MapCamera").transform().position(), {-40, 52, 80});  // stays where it was
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace minimap
