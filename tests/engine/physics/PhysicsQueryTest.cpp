// The physics world's ray and sphere queries: what they meet, how far, and what they leave out.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physicstest {
namespace {

// The fixture: a static pillar 1 x 2 x 1 m standing on the ground at x = 10, a trigger ball at
// x = -10, a floating crate 2 m wide (a body) at z = 10 and a chassis box (a body) at z = -20.
class PhysicsQueryTest : public PhysicsTest {
protected:
    // A failed load ends the set-up, and the test body is then not run. No test here steps the
    // world, so Flush is the one call between loading the scene and querying it.
    void SetUp() override {
        PhysicsTest::SetUp();
        ASSERT_TRUE(Load("queries.json"));
        PhysicsWorld::Get().Flush();
    }

    // Keeps the order and any repeats, because the sphere cases compare the whole list and not
    // just its members.
    static std::vector<std::string> Names(const std::vector<Ref<Collider>>& colliders) {
        std::vector<std::string> names;
        for (const Ref<Collider>& collider : colliders) names.push_back(collider->gameObject().name());
        return names;
    }
};

// For a miss, hit is null and distance, normal and hitsBody are not looked at.
struct RayCase {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique within its suite.
    const char* name;
    Vec3 from, to;
    const char* ignore;  // path of a body the ray passes through, or null
    const char* hit;     // name of the object met, or null for a miss
    float distance;
    Vec3 normal;
    bool hitsBody;
};
// GoogleTest finds this through the namespace of RayCase and prints the name instead of the
// struct's raw bytes.
void PrintTo(const RayCase& c, std::ostream* out) { *out << c.name; }

// The fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class QueryRays : public PhysicsQueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(QueryRays, MeetTheNearestSolidColliderAtItsDistance) {
    const RayCase& c = GetParam();
    const Rigidbody* ignore = c.ignore ? Object(c.ignore).GetComponent<Rigidbody>() : nullptr;
    PhysicsWorld::RayHit hit;
    // Fatal on a mismatch, since the checks after it read fields that mean something only after a
    // hit.
    ASSERT_EQ(PhysicsWorld::Get().CastRay(c.from, c.to, ignore, &hit), c.hit != nullptr);
    if (!c.hit) return;
    ASSERT_NE(hit.gameObject.Get(), nullptr);
    EXPECT_EQ(hit.gameObject->name(), c.hit);
    // The object reported is the one that carries the collider, which may be a child: the crate's
    // "Shell" is reported, while rigidbody is still set from the body it belongs to.
    EXPECT_EQ(hit.collider->OwnerOrNull(), hit.gameObject.Get());
    EXPECT_EQ(static_cast<bool>(hit.rigidbody), c.hitsBody);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // The fraction is the part of the whole way covered: 9.5 of 20 m to the pillar is 0.475.
    EXPECT_NEAR(hit.fraction, c.distance / glm::length(c.to - c.from), 1e-5f);
    const Vec3 way = glm::normalize(c.to - c.from);
    EXPECT_NEAR(glm::length(hit.point - (c.from + way * c.distance)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-4f);
}

// The pillar is 1 m wide around x = 10, so its faces are at 9.5 and 10.5 and its top is at 2. A
// ray ending at 9.4, one starting at 10.6 and one at height 2.1 therefore all miss. The crate's
// near face is at z = 10 - 1 = 9. Chassis lies behind the start of its ray, so ignoring it must
// change nothing.
INSTANTIATE_TEST_SUITE_P(
    Fixture, QueryRays,
    ::testing::Values(RayCase{"HitsThePillarFace", {0, 1, 0}, {20, 1, 0}, nullptr, "Pillar", 9.5f, {-1, 0, 0}, false},
                      RayCase{"StopsShortOfThePillar", {0, 1, 0}, {9.4f, 1, 0}, nullptr, nullptr, 0, {}, false},
                      RayCase{"PassesOverThePillar", {0, 2.1f, 0}, {20, 2.1f, 0}, nullptr, nullptr, 0, {}, false},
                      RayCase{"StartsPastThePillarGoingAway", {10.6f, 1, 0}, {20, 1, 0}, nullptr, nullptr, 0, {}, false},
                      RayCase{"MeetsTheGroundBelow", {30, 5, 30}, {30, -5, 30}, nullptr, "Ground", 5, {0, 1, 0}, false},
                      RayCase{"GoesThroughTheTrigger", {-20, 1, 0}, {-5, 1, 0}, nullptr, nullptr, 0, {}, false},
                      RayCase{"MeetsTheCratesChildCollider", {0, 1, 0}, {0, 1, 20}, nullptr, "Shell", 9, {0, 0, -1}, true},
                      RayCase{"PassesThroughTheIgnoredCrate", {0, 1.5f, 0}, {0, 1.5f, 20}, "/Crate", nullptr, 0, {}, false},
                      RayCase{"IgnoringOneBodyStillMeetsAnother", {0, 1, 0}, {0, 1, 20}, "/Chassis", "Shell", 9, {0, 0, -1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Distances are for the ball's centre. At height 2.3 it is 0.3 above the pillar's top, so a radius
// of 0.5 touches the edge when the centre is sqrt(0.25 - 0.09) = 0.4 before it: 9.5 - 0.4 = 9.1.
// The normal runs from the edge to the centre, (-0.4, 0.3) / 0.5 = (-0.8, 0.6). A radius of 0.2 is
// less than 0.3 and passes over.
struct SweepCase {
    const char* name;
    Vec3 from, to;
    float radius;
    const char* ignore;
    const char* hit;  // name of the object met, or null for a miss
    float distance;   // how far the ball's centre got
    Vec3 normal;
};
void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.name; }

class QuerySweeps : public PhysicsQueryTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(QuerySweeps, StopTheBallAtTheFirstSolidColliderItTouches) {
    const SweepCase& c = GetParam();
    const Rigidbody* ignore = c.ignore ? Object(c.ignore).GetComponent<Rigidbody>() : nullptr;
    PhysicsWorld::RayHit hit;
    // A radius of 0 counts as a miss even where a ray on the same line meets the pillar, so it
    // does not stand in for CastRay.
    ASSERT_EQ(PhysicsWorld::Get().SphereCast(c.from, c.to, c.radius, ignore, &hit), c.hit != nullptr);
    if (!c.hit) return;
    ASSERT_NE(hit.gameObject.Get(), nullptr);
    EXPECT_EQ(hit.gameObject->name(), c.hit);
    // Sweeps are allowed 2 cm, far more than the rays' 0.1 mm.
    EXPECT_NEAR(hit.distance, c.distance, 0.02f);
    // Compared with the distance reported, not the one expected. An allowed error of 0.02 over 20
    // m would be 0.001, ten times this tolerance.
    EXPECT_NEAR(hit.fraction, hit.distance / glm::length(c.to - c.from), 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 0.02f);
}

// The ray cases' pillar face at x = 9.5 stops a ball of radius 0.5 with its centre at x = 9.
INSTANTIATE_TEST_SUITE_P(
    Fixture, QuerySweeps,
    ::testing::Values(
        SweepCase{"StopsABallRadiusShortOfThePillar", {0, 1, 0}, {20, 1, 0}, 0.5f, nullptr, "Pillar", 9, {-1, 0, 0}},
        SweepCase{"BrushesThePillarsEdgeARayWouldMiss",
                  {0, 2.3f, 0},
                  {20, 2.3f, 0},
                  0.5f,
                  nullptr,
                  "Pillar",
                  9.1f,
                  {-0.8f, 0.6f, 0}},
        SweepCase{"ClearsThePillarWhenSmall", {0, 2.3f, 0}, {20, 2.3f, 0}, 0.2f, nullptr, nullptr, 0, {}},
        SweepCase{"GoesThroughTheTrigger", {-20, 1, 0}, {-5, 1, 0}, 0.5f, nullptr, nullptr, 0, {}},
        SweepCase{"MeetsTheGroundGoingDown", {30, 5, 30}, {30, -5, 30}, 1, nullptr, "Ground", 4, {0, 1, 0}},
        SweepCase{"MeetsTheCratesChildCollider", {0, 1, 0}, {0, 1, 20}, 0.5f, nullptr, "Shell", 8.5f, {0, 0, -1}},
        SweepCase{"PassesThroughTheIgnoredCrate", {0, 1.5f, 0}, {0, 1.5f, 20}, 0.3f, "/Crate", nullptr, 0, {}},
        SweepCase{"ZeroRadiusMeetsNothing", {0, 1, 0}, {20, 1, 0}, 0, nullptr, nullptr, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty found list means the query must return nothing.
struct SphereCase {
    const char* name;
    Vec3 center;
    float radius;
    bool includeTriggers;
    const char* ignore;
    std::vector<std::string> found;  // in enable order
};
void PrintTo(const SphereCase& c, std::ostream* out) { *out << c.name; }

class QuerySpheres : public PhysicsQueryTest, public ::testing::WithParamInterface<SphereCase> {};

TEST_P(QuerySpheres, FindTheCollidersTheyOverlap) {
    const SphereCase& c = GetParam();
    const Rigidbody* ignore = c.ignore ? Object(c.ignore).GetComponent<Rigidbody>() : nullptr;
    // The lists must match in order as well, so "Ground" has to come before "Pillar" where both
    // are touched.
    EXPECT_EQ(Names(PhysicsWorld::Get().OverlapSphere(c.center, c.radius, c.includeTriggers, ignore)), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, QuerySpheres,
    ::testing::Values(SphereCase{"OverlapsThePillar", {9, 1.5f, 0}, 0.6f, false, nullptr, {"Pillar"}},
                      SphereCase{"JustShortOfThePillar", {8.9f, 1.5f, 0}, 0.5f, false, nullptr, {}},
                      SphereCase{"TouchesTheGroundAndThePillar", {9, 0.3f, 0}, 0.6f, false, nullptr, {"Ground", "Pillar"}},
                      SphereCase{"LeavesTheTriggerOut", {-10, 1, 0}, 0.3f, false, nullptr, {}},
                      SphereCase{"TakesTheTriggerWhenAsked", {-10, 1, 0}, 0.3f, true, nullptr, {"Beacon"}},
                      SphereCase{"FindsTheBodysChildCollider", {0, 1, 8.5f}, 0.6f, false, nullptr, {"Shell"}},
                      SphereCase{"LeavesTheIgnoredBodyOut", {0, 1, 8.5f}, 0.6f, false, "/Crate", {}},
                      SphereCase{"ZeroRadiusFindsNothing", {9, 1.5f, 0}, 0, false, nullptr, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::physicstest
