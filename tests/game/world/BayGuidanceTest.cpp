// The guidance of the real gameplay scene from a level's start: the chevron above the player's
// vehicle points at the goal, the goal glows (a bay also shows its heading arrow) and the
// minimap marks it; with the Guidance setting at 0, or behind the briefing, nothing shows.
#include <cmath>
#include <ostream>
#include <string>

#include "addons/minimap/GuideArrow.h"
#include "game/level/BayGuidance.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_tests {
namespace {

using engine::Vec3;

struct GuidanceCase {
    const char* name;
    int level;
    int guidance;   // the stored setting; -1: never set
    bool started;   // the briefing closed
    bool shown;
    bool heading;   // a bay's heading arrow
    bool far;       // the goal far off: out of view, at the minimap's edge
};
void PrintTo(const GuidanceCase& c, std::ostream* out) { *out << c.name; }

const GuidanceCase kCases[] = {
    {"Level1Bay", 1, -1, true, true, true, true},
    {"Level1BayGuidanceOn", 1, 1, true, true, true, true},
    {"Level1GuidanceOff", 1, 0, true, false, false, false},
    {"Level1BehindTheBriefing", 1, 1, false, false, false, false},
    // The lifter point is right before the lifter camera: marked, and no chevron.
    {"Level2LifterPoint", 2, -1, true, true, false, false},
    {"Level8Bay", 8, -1, true, true, true, true},
};

class BayGuidanceTest : public WorldFixture, public ::testing::WithParamInterface<GuidanceCase> {};

TEST_P(BayGuidanceTest, PointsAtTheGoalFromTheLevelsStart) {
    const GuidanceCase& c = GetParam();
    if (c.guidance >= 0) engine::Prefs::SetInt("Guidance", c.guidance);
    Stage(c.level);
    RunSeconds(1);
    if (c.started) Call(Play(), c.level == 2 || c.level == 4 ? "StartLevel1" : "StartLevel");
    RunFrames(3);
    const std::optional<BayGuidance::Goal> goal = BayGuidance::CurrentGoal();
    ASSERT_EQ(goal.has_value(), c.started);
    EXPECT_EQ(Component<BayGuidance>("/Guidance").showing(), c.shown);
    EXPECT_EQ(Active("/Guidance/BayGlow"), c.shown);
    EXPECT_EQ(Active("/Guidance/BayArrow"), c.heading);
    EXPECT_EQ(Active("/Canvas/Map/BayIcon"), c.shown);
    EXPECT_EQ(Active("/Guidance/Chevron/Look"), c.far);
    if (c.shown) {
        const Vec3 at = Object("/Guidance/BayGlow").transform().position();
        EXPECT_LT(glm::length(at - goal->position), 0.1f);
    }
    if (c.far) {
        // The chevron floats above the vehicle and points at the goal.
        const Vec3 vehicle = Play().mainPlayer->transform().position();
        const engine::Transform& chevron = Object("/Guidance/Chevron").transform();
        Vec3 way = goal->position - vehicle;
        way.y = 0;
        EXPECT_GT(glm::dot(glm::normalize(way), chevron.forward()), 0.999f);
        EXPECT_GT(chevron.position().y, vehicle.y + 2.0f);
        EXPECT_LT(std::hypot(chevron.position().x - vehicle.x, chevron.position().z - vehicle.z), 5.0f);
        // The map's marker sits on the panel's edge, in the goal's direction from the player.
        const engine::Vec2 mark = Component<engine::RectTransform>("/Canvas/Map/BayIcon").anchoredPosition();
        const engine::Vec2 half = Component<engine::RectTransform>("/Canvas/Map").sizeDelta * 0.5f;
        EXPECT_NEAR(std::max(std::abs(mark.x) / half.x, std::abs(mark.y) / half.y), 1.0f, 1e-3f);
    }
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, BayGuidanceTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GuidanceCase>& info) { return std::string(info.param.name); });

// Close to the goal, with it in the picture, the chevron steps aside; turning the setting
// off at any time takes the guidance away at once.
TEST_F(BayGuidanceTest, TheChevronHidesWhenTheBayIsInViewAndTheSettingSwitchesItAll) {
    Stage(1);
    RunSeconds(1);
    Call(Play(), "StartLevel");
    RunFrames(2);
    const Vec3 bay = BayGuidance::CurrentGoal()->position;
    auto& arrow = Component<minimap::GuideArrow>("/Guidance/Chevron");
    // The camera 20 m off, looking at the bay.
    engine::GameObject& camera = Object("/Cameras/MCam");
    camera.transform().SetPosition(bay + Vec3(0, 8, -20));
    camera.transform().SetRotation(glm::quatLookAtLH(glm::normalize(Vec3(0, -8, 20)), Vec3(0, 1, 0)));
    EXPECT_TRUE(minimap::GuideArrow::InView(camera, bay));
    camera.transform().SetRotation(glm::quatLookAtLH(glm::normalize(Vec3(0, -8, -20)), Vec3(0, 1, 0)));
    EXPECT_FALSE(minimap::GuideArrow::InView(camera, bay)) << "behind the camera";
    EXPECT_TRUE(arrow.pointing());
    engine::Prefs::SetInt("Guidance", 0);
    RunFrames(2);
    EXPECT_FALSE(arrow.pointing());
    EXPECT_FALSE(Active("/Guidance/BayGlow"));
    EXPECT_FALSE(Active("/Canvas/Map/BayIcon"));
}

}  // namespace
}  // namespace game::world_tests
