#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string_view>

#include "addons/vehicle/CarController.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/StateDump.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"

namespace engine::physicstest {
namespace {

class PhysicsWorldTest : public PhysicsTest {};

// Moves the object along x at `speed` m/s each frame by code (a kinematic or static mover).
void Slide(GameObject& object, float speed, float dt) {
    object.transform().SetPosition(object.transform().position() + Vec3(speed * dt, 0, 0));
}

struct TriggerCase {
    const char* lane;          // suffix of the marker and mover objects
    const char* moverObject;   // the object whose components hear the trigger
    const char* markerTag;
    bool moveByVelocity;       // a dynamic body moves itself
    bool reported;             // a body on one side: reported; scenery meeting scenery: never
    const char* moverCollider; // the object of the mover's collider, as the marker hears it
    float reach;               // centre distance along x at which the two overlap
};

void PrintTo(const TriggerCase& c, std::ostream* out) {
    *out << "lane " << c.lane << " (" << c.markerTag << (c.reported ? ", reported" : ", never reported") << ")";
}

class TriggerTable : public PhysicsWorldTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTable, EnterStayAndExitOncePerStepWithTheOtherObjectAndTag) {
    const TriggerCase& c = GetParam();
    ASSERT_TRUE(Load("triggers.json"));
    GameObject& mover = Object(std::string("/Mover") + c.lane);
    const std::string marker = std::string("Marker") + c.lane;
    if (c.moveByVelocity) mover.GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
    const double dt = 1.0 / 50.0;  // one fixed step a frame, to count stays
    int stepsInside = 0;
    for (int frame = 0; frame < 100; ++frame) {
        if (!c.moveByVelocity) Slide(mover, 6, static_cast<float>(dt));
        RunFrames(1, dt);
        if (std::abs(mover.transform().position().x) < c.reach) ++stepsInside;
        if (frame == 0 && c.moveByVelocity) {
            // After its first step the dynamic mover's transform follows its body.
            EXPECT_GT(mover.transform().position().x, -5.0f);
        }
    }
    EXPECT_GT(mover.transform().position().x, 5.0f);
    if (!c.reported) {
        EXPECT_EQ(ContactRecorder::Lines(), std::vector<std::string>{});
        return;
    }
    EXPECT_EQ(ContactRecorder::Count(marker, "TriggerEnter"), 1);
    EXPECT_EQ(ContactRecorder::Count(marker, "TriggerExit"), 1);
    EXPECT_EQ(ContactRecorder::Count(c.moverObject, "TriggerEnter"), 1);
    EXPECT_EQ(ContactRecorder::Count(c.moverObject, "TriggerExit"), 1);
    // One stay per step while overlapping (a step or two of edge either way).
    EXPECT_NEAR(ContactRecorder::Count(marker, "TriggerStay"), stepsInside, 3);
    const std::string markerSaw = marker + ":TriggerEnter:" + c.moverCollider + ":Player";
    const std::string moverSaw = std::string(c.moverObject) + ":TriggerEnter:" + marker + ":" + c.markerTag;
    EXPECT_NE(std::find(ContactRecorder::Lines().begin(), ContactRecorder::Lines().end(), markerSaw), ContactRecorder::Lines().end());
    EXPECT_NE(std::find(ContactRecorder::Lines().begin(), ContactRecorder::Lines().end(), moverSaw), ContactRecorder::Lines().end());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Lanes, TriggerTable,
                         ::testing::Values(TriggerCase{"K", "MoverK", "LifterPoint", false, true, "MoverK", 1.5f},
                                           TriggerCase{"D", "MoverD", "Finish", true, true, "MoverD", 1.5f},
                                           TriggerCase{"S", "MoverS", "Water", false, false, "MoverS", 1.5f},
                                           // A kinematic body's trigger child: the body's object hears it, the
                                           // marker hears the child.
                                           TriggerCase{"T", "MoverT", "LifterPoint", false, true, "Sensor", 1.75f}),
                         [](const auto& info) { return std::string(info.param.lane); });

TEST_F(PhysicsWorldTest, TriggerChildReportsTheSensorObjectToTheMarker) {
    ASSERT_TRUE(Load("triggers.json"));
    GameObject& mover = Object("/MoverT");
    for (int frame = 0; frame < 60; ++frame) {
        Slide(mover, 6, 0.02f);
        RunFrames(1, 0.02);
    }
    EXPECT_EQ(ContactRecorder::Count("MarkerT", "TriggerEnter:Sensor"), 1);
    EXPECT_EQ(ContactRecorder::Count("MoverT", "TriggerEnter:MarkerT"), 1);
}

TEST_F(PhysicsWorldTest, FixedUpdateThenStepThenContactsThenUpdate) {
    ASSERT_TRUE(Load("drop.json"));
    // A crate 5 m up lands after about 1 s; record the frame it lands in.
    RunSeconds(1.5);
    const auto& lines = ContactRecorder::Lines();
    auto enter = std::find(lines.begin(), lines.end(), "Crate:CollisionEnter:Ground:TrafficCar");
    ASSERT_NE(enter, lines.end());
    ASSERT_NE(enter, lines.begin());
    EXPECT_EQ(*(enter - 1), "Crate:FixedUpdate");  // the step that made contact came after it
    auto after = enter + 1;
    while (after != lines.end() && after->starts_with("Ground:")) ++after;
    ASSERT_NE(after, lines.end());
    EXPECT_TRUE(*after == "Crate:Update" || *after == "Crate:FixedUpdate") << *after;
    EXPECT_EQ(ContactRecorder::Count("Crate", "CollisionEnter"), 1);
    EXPECT_EQ(ContactRecorder::Count("Ground", "CollisionEnter:Crate"), 1);
}

TEST_F(PhysicsWorldTest, ContactOrderDoesNotDependOnWhatRanBefore) {
    auto run = [&](bool churn) {
        RestartEngine();
        ContactRecorder::Lines().clear();
        if (churn) {
            // Free and reuse object slots first, so the new scene's objects sit elsewhere.
            EXPECT_TRUE(Load("triggers.json"));
            RunFrames(2);
            RestartEngine();
            EXPECT_TRUE(Load("shapes.json"));
            RestartEngine();
        }
        EXPECT_TRUE(Load("drop.json"));
        RunSeconds(1.5);
        return ContactRecorder::Lines();
    };
    const std::vector<std::string> fresh = run(false);
    EXPECT_EQ(run(true), fresh);
    // The falling crate (a dynamic body) hears the landing before the ground does.
    auto crate = std::find(fresh.begin(), fresh.end(), "Crate:CollisionEnter:Ground:TrafficCar");
    auto ground = std::find(fresh.begin(), fresh.end(), "Ground:CollisionEnter:Crate:Untagged");
    ASSERT_NE(crate, fresh.end());
    EXPECT_EQ(crate + 1, ground);
}

struct RayCase {
    const char* name;
    Vec3 from;
    float length;        // straight down
    bool hit;
    float distance;      // to the hit
};
void PrintTo(const RayCase& c, std::ostream* out) { *out << c.name; }

class Rays : public PhysicsWorldTest, public ::testing::WithParamInterface<RayCase> {};

// The driving fixture's ground is a box 2 km wide with its top at 0; the kerb is a box turned
// 30 degrees with its top at 0.15. Wheels feel a centimetre, so rays meet boxes exactly.
TEST_P(Rays, MeetBoxesExactlyAndMissWhenTheyStopShort) {
    const RayCase& c = GetParam();
    ASSERT_TRUE(Load("driving.json"));
    Object("/Car").SetActive(false);
    Object("/Truck").SetActive(false);
    RunFrames(1);
    Vec3 point;
    float distance = -1;
    EXPECT_EQ(PhysicsWorld::Get().Raycast(c.from, {0, -1, 0}, c.length, &point, &distance), c.hit);
    if (c.hit) {
        EXPECT_NEAR(distance, c.distance, 1e-4f);
        EXPECT_NEAR(point.y, c.from.y - c.distance, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, Rays,
                         ::testing::Values(RayCase{"StopsOneCentimetreAboveTheGround", {0.8f, 0.65f, 1.3f}, 0.64f, false, 0},
                                           RayCase{"ReachesTheGround", {0.8f, 0.65f, 1.3f}, 0.7f, true, 0.65f},
                                           RayCase{"FarOutOnTheGround", {300, 1, -450}, 2, true, 1},
                                           RayCase{"OnTheTurnedKerb", {-40, 1, 60}, 2, true, 0.85f},
                                           RayCase{"BesideTheTurnedKerb", {-40, 1, 60.5f}, 2, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, SceneryMovedByCodeTakesItsColliderAlong) {
    ASSERT_TRUE(Load("drop.json"));
    RunFrames(5);
    Object("/Ground").transform().SetPosition({100, -0.5f, 0});
    RunSeconds(1.5);
    EXPECT_LT(Object("/Crate").transform().position().y, -1.0f);  // nothing under it any more
    EXPECT_TRUE(PhysicsWorld::Get().Raycast({100, 5, 0}, {0, -1, 0}, 10));
    EXPECT_EQ(ContactRecorder::Count("Crate", "CollisionEnter"), 0);
}

// Scenery is re-posed only when a transform it hangs on got a new world version; each way of
// moving a static block (a box at x = 5 under Holder at the origin) must take its collider along.
using FindObject = std::function<GameObject&(std::string_view)>;
struct MovedSceneryCase {
    const char* name;
    std::function<void(const FindObject&)> move;
    float blockX;  // where the block's centre is afterwards
};
void PrintTo(const MovedSceneryCase& c, std::ostream* out) { *out << c.name; }

class MovedScenery : public PhysicsWorldTest, public ::testing::WithParamInterface<MovedSceneryCase> {};

TEST_P(MovedScenery, TakesItsColliderAlongAtTheNextStep) {
    const MovedSceneryCase& c = GetParam();
    ASSERT_TRUE(Load("moved_scenery.json"));
    RunFrames(3);
    c.move([this](std::string_view path) -> GameObject& { return Object(path); });
    RunFrames(1);
    EXPECT_TRUE(PhysicsWorld::Get().Raycast({c.blockX, 10, 0}, {0, -1, 0}, 20));
    EXPECT_EQ(PhysicsWorld::Get().Raycast({5, 10, 0}, {0, -1, 0}, 20), c.blockX == 5);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MovedScenery,
    ::testing::Values(
        MovedSceneryCase{"Unmoved", [](const FindObject&) {}, 5},
        MovedSceneryCase{"OwnPosition", [](const FindObject& at) { at("/Holder/Block").transform().SetLocalPosition({20, 0, 0}); }, 20},
        MovedSceneryCase{"ParentPosition", [](const FindObject& at) { at("/Holder").transform().SetPosition({20, 0, 0}); }, 25},
        MovedSceneryCase{"ParentRotation", [](const FindObject& at) { at("/Holder").transform().SetEulerAngles({0, 180, 0}); }, -5},
        MovedSceneryCase{"ParentScale", [](const FindObject& at) { at("/Holder").transform().SetLocalScale({3, 1, 1}); }, 15},
        MovedSceneryCase{"NewParent", [](const FindObject& at) { at("/Holder/Block").SetParent(&at("/Elsewhere"), false); }, 55}),
    [](const auto& info) { return std::string(info.param.name); });

// A destroyed block leaves its parent on the way out, which counts as a move: the list of moved
// scenery must forget it rather than hand the next step an object that is gone.
TEST_F(PhysicsWorldTest, DestroyedSceneryIsNotReposedAfterwards) {
    ASSERT_TRUE(Load("moved_scenery.json"));
    RunFrames(3);
    Object("/Holder").transform().SetPosition({20, 0, 0});
    Destroy(Object("/Holder/Block"));
    RunFrames(2);
    EXPECT_FALSE(PhysicsWorld::Get().Raycast({25, 10, 0}, {0, -1, 0}, 20));
    EXPECT_FALSE(PhysicsWorld::Get().Raycast({5, 10, 0}, {0, -1, 0}, 20));
}

// Triangle-mesh colliders of one mesh share its search tree, per scale. Each must keep meeting
// rays at its own size and place: after the others are gone, and in the next load of the scene.
TEST_F(PhysicsWorldTest, MeshCollidersOfOneMeshMeetRaysAtTheirOwnSizeAcrossLoads) {
    auto topBelow = [](float x) {
        float distance = -1;
        return PhysicsWorld::Get().Raycast({x, 10, 0}, {0, -1, 0}, 20, nullptr, &distance) ? 10 - distance : -100.0f;
    };
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(Load("shared_mesh.json"));
        RunFrames(1);
        EXPECT_NEAR(topBelow(0), 0.5f, 1e-4f);
        EXPECT_NEAR(topBelow(10), 0.5f, 1e-4f);
        EXPECT_NEAR(topBelow(21.5f), 2.0f, 1e-4f);
        EXPECT_EQ(topBelow(5), -100.0f);
    }
    Object("/First").SetActive(false);
    Object("/Large").SetActive(false);
    RunFrames(1);
    EXPECT_EQ(topBelow(0), -100.0f);
    EXPECT_NEAR(topBelow(10), 0.5f, 1e-4f);
}

// A triangle-mesh collider keeps the whole, finite triangles of its mesh and drops the rest:
// flat triangles on the ground, one a metre wide every five metres along x. With more vertices
// than 16-bit indices reach (unused ones after the triangles), the same triangles are kept.
struct MeshTriangleCase {
    const char* name;
    float x;  // where a ray comes straight down onto a triangle's corner at (x, 0, 0)
    bool hit;
    bool manyVertices = false;
};
void PrintTo(const MeshTriangleCase& c, std::ostream* out) { *out << c.name; }

class MeshTriangles : public PhysicsWorldTest, public ::testing::WithParamInterface<MeshTriangleCase> {
public:
    static std::shared_ptr<Mesh> Triangles(bool manyVertices) {
        const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
        auto mesh = std::make_shared<Mesh>();
        auto add = [&](float x, Vec3 last, bool pastTheEnd) {
            const auto base = static_cast<std::uint32_t>(mesh->positions.size());
            mesh->positions.insert(mesh->positions.end(), {{x, 0, 0}, {x + 1, 0, 0}, last});
            mesh->indices.insert(mesh->indices.end(), {base, base + 1, pastTheEnd ? 999u : base + 2});
        };
        add(0, {0, 0, 1}, false);
        add(5, {5, 0, 1}, true);
        add(10, {10, nan, 1}, false);
        add(15, {15, 0, inf}, false);
        add(20, {20, 0, 1}, false);
        // A last triangle cut short: two indices only.
        mesh->positions.insert(mesh->positions.end(), {{25, 0, 0}, {26, 0, 0}});
        const auto cut = static_cast<std::uint32_t>(mesh->positions.size()) - 2;
        if (manyVertices) mesh->positions.resize(70000, Vec3{0, -100, 0});
        mesh->indices.insert(mesh->indices.end(), {cut, cut + 1});
        mesh->RecalculateBounds();
        return mesh;
    }
};

TEST_P(MeshTriangles, RaysMeetOnlyWholeFiniteTriangles) {
    const MeshTriangleCase& c = GetParam();
    ASSERT_TRUE(Load("shared_mesh.json"));
    GameObject& ground = GameObject::Create("Triangles");
    ground.transform().SetPosition({0, 0, 50});
    ground.AddComponent<MeshCollider>().mesh = Triangles(c.manyVertices);
    RunFrames(1);
    float distance = -1;
    EXPECT_EQ(PhysicsWorld::Get().Raycast({c.x + 0.25f, 10, 50.25f}, {0, -1, 0}, 20, nullptr, &distance), c.hit);
    if (c.hit) {
        EXPECT_NEAR(distance, 10, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Kept, MeshTriangles,
                         ::testing::Values(MeshTriangleCase{"Whole", 0, true},
                                           MeshTriangleCase{"IndexPastTheLastVertex", 5, false},
                                           MeshTriangleCase{"CornerNotANumber", 10, false},
                                           MeshTriangleCase{"CornerInfinitelyFar", 15, false},
                                           MeshTriangleCase{"WholeAfterDroppedOnes", 20, true},
                                           MeshTriangleCase{"CutShort", 25, false},
                                           MeshTriangleCase{"WholeAmongManyVertices", 0, true, true},
                                           MeshTriangleCase{"WholeAfterDroppedOnesAmongManyVertices", 20, true, true},
                                           MeshTriangleCase{"CornerNotANumberAmongManyVertices", 10, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, CrateFallsLandsAndReportsItsImpactSpeed) {
    ASSERT_TRUE(Load("drop.json"));
    RunSeconds(3);
    GameObject& crate = Object("/Crate");
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(crate.GetComponent<Rigidbody>()->velocity()), 0.05f);
    // Dropped from 4.5 m above its resting height: sqrt(2 g h) = 9.4 m/s.
    const auto& recorder = *crate.GetComponent<ContactRecorder>();
    EXPECT_NEAR(recorder.lastImpactSpeed, std::sqrt(2 * 9.81f * 4.5f), 0.4f);
    EXPECT_GT(recorder.lastNormal.y, 0.9f);  // from the ground up towards the crate
}

TEST_F(PhysicsWorldTest, ImpactImpulseIsMassTimesClosingSpeedAndNoneAtRest) {
    struct Case {
        const char* what;
        float height;      // of the crate's centre at the start
        float crateMass;
        float impulse;     // expected on both sides, N s
        float tolerance;
    };
    const Case cases[] = {
        {"dropped 4.5 m", 5.0f, 20, 20 * std::sqrt(2 * 9.81f * 4.5f), 8},
        {"heavier crate, same drop", 5.0f, 80, 80 * std::sqrt(2 * 9.81f * 4.5f), 32},
        {"dropped 1 m", 1.5f, 20, 20 * std::sqrt(2 * 9.81f * 1.0f), 4},
        {"set down resting", 0.5f, 20, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load("drop.json"));
        GameObject& crate = Object("/Crate");
        crate.transform().SetPosition({0, c.height, 0});
        crate.GetComponent<Rigidbody>()->mass = c.crateMass;
        crate.SetActive(false);  // rebuilds the body with the new mass
        crate.SetActive(true);
        RunSeconds(3);
        EXPECT_EQ(ContactRecorder::Count("Crate", "CollisionEnter"), 1);
        EXPECT_NEAR(crate.GetComponent<ContactRecorder>()->hardestImpulse, c.impulse, c.tolerance);
        EXPECT_NEAR(Object("/Ground").GetComponent<ContactRecorder>()->hardestImpulse, c.impulse, c.tolerance);
        ContactRecorder::Lines().clear();
    }
}

TEST_F(PhysicsWorldTest, NothingStepsWhileTheTimeScaleIsZero) {
    ASSERT_TRUE(Load("drop.json"));
    RunFrames(10);
    const float y = Object("/Crate").transform().position().y;
    Time::SetTimeScale(0);
    RunFrames(120);
    EXPECT_EQ(Object("/Crate").transform().position().y, y);
    EXPECT_EQ(ContactRecorder::Count("Crate", "FixedUpdate"), 8);  // ten frames of 1/60 s
    Time::SetTimeScale(1);
    RunFrames(10);
    EXPECT_LT(Object("/Crate").transform().position().y, y);
}

TEST_F(PhysicsWorldTest, KinematicSwitchFreezesAndReleasesABody) {
    ASSERT_TRUE(Load("drop.json"));
    RunFrames(20);
    Rigidbody& body = Get<Rigidbody>("/Crate");
    EXPECT_LT(body.velocity().y, -1.0f);
    body.SetKinematic(true);
    EXPECT_EQ(body.velocity(), Vec3(0, 0, 0));
    const Vec3 held = Object("/Crate").transform().position();
    RunFrames(30);
    EXPECT_EQ(Object("/Crate").transform().position(), held);
    // Respawn the way the game does: kinematic, move, dynamic again: it starts at rest there.
    Object("/Crate").transform().SetPosition({4, 2, 4});
    body.SetKinematic(false);
    RunFrames(1);
    EXPECT_NEAR(Object("/Crate").transform().position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(Object("/Crate").transform().position().y, 2.0f, 0.05f);
    RunSeconds(2);
    EXPECT_NEAR(Object("/Crate").transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsWorldTest, MovingADynamicBodyByCodeTeleportsIt) {
    ASSERT_TRUE(Load("drop.json"));
    RunSeconds(2);
    Object("/Crate").transform().SetPosition({10, 0.5f, -10});
    RunFrames(5);
    EXPECT_NEAR(Object("/Crate").transform().position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(Object("/Crate").transform().position().z, -10.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, ShapesComeToRestAtTheirSize) {
    ASSERT_TRUE(Load("shapes.json"));
    RunSeconds(4);
    struct Rest {
        const char* path;
        float y;
    };
    // Box: 0.5 high; ball: radius 0.3; pill stands on a cap or lies on its side (0.25 or 0.75);
    // hull of the unit cube: 0.5; offset foot 0.75 below the body's origin and 0.25 half high.
    for (const Rest& rest : {Rest{"/Box", 0.25f}, Rest{"/Ball", 0.3f}, Rest{"/Hull", 0.5f}, Rest{"/Offset", 1.0f}}) {
        EXPECT_NEAR(Object(rest.path).transform().position().y, rest.y, 0.04f) << rest.path;
    }
    const float pill = Object("/Pill").transform().position().y;
    EXPECT_TRUE(std::abs(pill - 0.25f) < 0.05f || std::abs(pill - 0.75f) < 0.05f) << pill;
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(PhysicsWorldTest, DestroyingTheOtherObjectInsideACallbackIsSafe) {
    ASSERT_TRUE(Load("triggers.json"));
    Get<ContactRecorder>("/MarkerK").destroyOtherOnEnter = true;
    GameObject& mover = Object("/MoverK");
    for (int frame = 0; frame < 40; ++frame) {
        if (FindByPathInLoadedScenes("/MoverK")) Slide(mover, 6, 0.02f);
        RunFrames(1, 0.02);
    }
    EXPECT_EQ(FindByPathInLoadedScenes("/MoverK"), nullptr);
    EXPECT_EQ(ContactRecorder::Count("MarkerK", "TriggerEnter"), 1);
    // The mover still heard the same step's enter; no stay or exit reaches a destroyed object.
    EXPECT_EQ(ContactRecorder::Count("MoverK", "TriggerStay"), 0);
    EXPECT_EQ(ContactRecorder::Count("MarkerK", "TriggerExit"), 0);
}

TEST_F(PhysicsWorldTest, DeactivatedMarkerStopsReportingAndComesBack) {
    ASSERT_TRUE(Load("triggers.json"));
    GameObject& mover = Object("/MoverK");
    mover.transform().SetPosition({0, 0, 0});
    RunFrames(5, 0.02);
    EXPECT_EQ(ContactRecorder::Count("MarkerK", "TriggerEnter"), 1);
    Object("/MarkerK").SetActive(false);
    RunFrames(5, 0.02);
    const int stays = ContactRecorder::Count("MoverK", "TriggerStay");
    RunFrames(5, 0.02);
    EXPECT_EQ(ContactRecorder::Count("MoverK", "TriggerStay"), stays);
    Object("/MarkerK").SetActive(true);
    RunFrames(2, 0.02);
    EXPECT_EQ(ContactRecorder::Count("MarkerK", "TriggerEnter"), 2);
}

TEST_F(PhysicsWorldTest, DumpListsKinematicFlagAndVelocity) {
    ASSERT_TRUE(Load("drop.json"));
    RunFrames(30);
    const Json dump = StateDump::Build();
    bool found = false;
    for (const Json& object : dump["objects"]) {
        if (object["name"] != "Crate") continue;
        for (const Json& component : object["components"]) {
            if (component["type"] != "Rigidbody") continue;
            found = true;
            EXPECT_EQ(component["fields"]["isKinematic"], false);
            EXPECT_LT(component["fields"]["velocity"][1].get<float>(), -1.0f);
        }
    }
    EXPECT_TRUE(found);
}

// Hashes the poses of every body after a fixed number of steps.
std::size_t RunAndHash(const std::function<void()>& run) {
    run();
    std::size_t hash = 1469598103934665603ull;
    auto mix = [&](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (Rigidbody* body : FindObjectsOfType<Rigidbody>()) {
        const Vec3 p = body->transform().position();
        const Quat q = body->transform().rotation();
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(v);
    }
    return hash;
}

TEST_F(PhysicsWorldTest, SameScenesAndStepsGiveTheSameWorld) {
    // Falling shapes, and a car driven through a turn (wheel rays, springs and tyres).
    for (const char* fixture : {"shapes.json", "driving.json"}) {
        auto run = [&] {
            RestartEngine();
            EXPECT_TRUE(Load(fixture));
            if (auto* car = FindObjectOfType<vehicle::CarController>()) {
                car->SetDriveInput(true);
                car->SetInputOverride(1, 0, 0.4f);
            }
            RunSeconds(2.5);
        };
        const std::size_t first = RunAndHash(run);
        const std::size_t second = RunAndHash(run);
        EXPECT_EQ(first, second) << fixture;
    }
}

}  // namespace
}  // namespace engine::physicstest
