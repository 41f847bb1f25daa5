/*
 * Tests an Animator by running a loaded scene for set times and reading back the pose it gives its
 * objects, the trigger contacts that result and its entry in the state dump. The play position
 * moves by unscaled clip seconds times the play rate, which is the animator's own speed times its
 * "Speed" parameter, so most tests set that parameter first and then let time run. The
 * parameterised tests at the end need no scene: they hand malformed clips to the parser and check
 * which fault it names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/StateDump.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace engine::physicstest {
namespace {

// The lifter fixture: an animator on "Lifter" whose clip "Lift" (4 s) carries the arm, and the
// kinematic car on it, from the origin up and into the "LifterPoint" marker at (0, 2, 10), at
// the rate of its "Speed" parameter.
class AnimatorTest : public PhysicsTest {
protected:
    // The base class must be set up before the scene is loaded. A failed load ends SetUp fatally,
    // so the test body, whose lookups need the objects, is not run.
    void SetUp() override {
        PhysicsTest::SetUp();
        ASSERT_TRUE(Load("lifter.json"));
    }
    Animator& lifter() { return Get<Animator>("/Lifter"); }
    Vec3 CarPosition() { return Object("/Lifter/Arm/LiftedCar").transform().position(); }
};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(AnimatorTest, TheClipCarriesTheCarIntoTheMarkerAndBackOut) {
    RunSeconds(1);
    ExpectNear(CarPosition(), {0, 0, 0}, 1e-5f);  // "Speed" 0: the clip stands still
    lifter().SetFloat("Speed", 1);
    // Half a second more than the clip's 4 s, so the time has to be held at the end and not run
    // on.
    RunSeconds(4.5);
    ExpectNear(CarPosition(), {0, 2, 10}, 1e-4f);  // held at the end of a clip that does not loop
    // Exact equality is meant: the time is clamped to the length, not left at a sum of frame steps
    // that comes near it.
    EXPECT_EQ(lifter().time(), 4.0f);
    EXPECT_EQ(ContactRecorder::Count("Marker", "TriggerEnter:LiftedCar:Player"), 1);
    EXPECT_EQ(ContactRecorder::Count("LiftedCar", "TriggerEnter:Marker:LifterPoint"), 1);
    EXPECT_EQ(ContactRecorder::Count("Marker", "TriggerExit"), 0);

    lifter().SetFloat("Speed", -1);  // the other way
    RunSeconds(4.5);
    ExpectNear(CarPosition(), {0, 0, 0}, 1e-4f);
    EXPECT_EQ(ContactRecorder::Count("Marker", "TriggerExit:LiftedCar:Player"), 1);
    // Still the single entry from the way up, so the return trip left the marker without entering
    // it a second time.
    EXPECT_EQ(ContactRecorder::Count("Marker", "TriggerEnter"), 1);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(AnimatorTest, KeysBlendLinearlyAndRotationsSpherically) {
    lifter().SetFloat("Speed", 1);
    // Two of four seconds is half the clip, so the arm stands halfway to (0, 2, 10), at (0, 1, 5).
    RunSeconds(2);
    EXPECT_NEAR(lifter().normalizedTime(), 0.5f, 1e-4f);
    const Transform& arm = Object("/Lifter/Arm").transform();
    ExpectNear(arm.localPosition(), {0, 1, 5}, 1e-4f);
    EXPECT_NEAR(arm.localEulerAngles().y, 45.0f, 0.01f);
    // The deck's curve ends at 2 s: from there its last key holds.
    RunSeconds(1);
    ExpectNear(Object("/Lifter/Arm/Deck").transform().localScale(), {1, 2, 1}, 1e-5f);
}

TEST_F(AnimatorTest, ADisabledAnimatorLeavesThePoseWhereItIs) {
    lifter().SetFloat("Speed", 1);
    RunSeconds(2);
    lifter().SetEnabled(false);
    const Vec3 held = CarPosition();
    const float time = lifter().time();
    RunSeconds(2);
    EXPECT_EQ(CarPosition(), held);
    EXPECT_EQ(lifter().time(), time);
    // Enabled again, it goes on from there.
    lifter().SetEnabled(true);
    RunSeconds(1);
    // The tolerance of 0.02 s leaves room for about one frame.
    EXPECT_NEAR(lifter().time(), time + 1.0f, 0.02f);
}

TEST_F(AnimatorTest, PausedTimeHoldsTheClip) {
    lifter().SetFloat("Speed", 1);
    RunSeconds(1);
    const float time = lifter().time();
    // The scale is global, so it is set back to 1 at the end of the test.
    Time::SetTimeScale(0);
    RunSeconds(2);
    EXPECT_EQ(lifter().time(), time);
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, PlayRateIsTheSpeedTimesTheParameterAndALoopWraps) {
    Animator& animator = lifter();
    animator.speed = 2;
    animator.SetFloat("Speed", -0.5f);
    // The product is 2 * -0.5 = -1, a clip running backwards at normal speed.
    EXPECT_EQ(animator.PlayRate(), -1.0f);
    animator.SetFloat("Speed", std::nanf(""));  // bad input counts as 0
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
    EXPECT_EQ(animator.GetFloat("Unknown"), 0.0f);

    auto loop = AnimationClip::FromJson(Json::parse(R"({"name": "Spin", "length": 4, "loop": true,
        "curves": [{"path": "Arm", "position": [[0, 0, 0, 0], [4, 0, 0, 8]]}]})"));
    animator.clips.push_back(loop);
    // Starts at 3 s of a 4 s loop. Two seconds on, 5 wraps to 1, where z is 8 * 1/4 = 2.
    animator.Play("Spin", 3);
    animator.speed = 1;
    animator.SetFloat("Speed", 1);
    RunSeconds(2);
    EXPECT_NEAR(animator.time(), 1.0f, 0.02f);
    EXPECT_NEAR(Object("/Lifter/Arm").transform().localPosition().z, 2.0f, 0.05f);
    // Backwards through the start wraps to the end.
    animator.SetFloat("Speed", -1);
    // From 1 s, 1.5 s backwards gives -0.5, which wraps to 3.5.
    RunSeconds(1.5);
    EXPECT_NEAR(animator.time(), 3.5f, 0.02f);
    EXPECT_THROW(animator.Play("Missing"), MissingReference);
}

TEST_F(AnimatorTest, TheDumpListsParametersAndSpeed) {
    // Parameter names are case-sensitive, and this one also shares its name with the animator's
    // own speed. The dump has to keep three values apart: "Speed" at 0, "speed" at -1 and the
    // field at 1.
    lifter().SetFloat("speed", -1);
    RunFrames(1);
    const Json dump = StateDump::Build();
    bool found = false;
    for (const Json& object : dump["objects"]) {
        if (object["name"] != "Lifter") continue;
        for (const Json& component : object["components"]) {
            if (component["type"] != "Animator") continue;
            found = true;
            EXPECT_EQ(component["fields"]["parameters"]["Speed"], 0.0);
            EXPECT_EQ(component["fields"]["parameters"]["speed"], -1.0);
            EXPECT_EQ(component["fields"]["speed"], 1.0);
        }
    }
    // Without this, a dump that lacked the animator would skip the inner checks and pass.
    EXPECT_TRUE(found);
}

struct BadClip {
    const char* name;
    const char* json;
    const char* fault;  // part of the error message
};

// GoogleTest finds this by its argument type and prints the case as text instead of raw bytes.
void PrintTo(const BadClip& c, std::ostream* out) { *out << c.name << ": " << c.json; }

class BadClips : public ::testing::TestWithParam<BadClip> {};

TEST_P(BadClips, AreRefusedWithTheFaultNamed) {
    const BadClip& c = GetParam();
    try {
        AnimationClip::FromJson(Json::parse(c.json));
        ADD_FAILURE() << "accepted " << c.json;
    } catch (const std::runtime_error& e) {
        // The message must name the faulty field, so failing for some other reason does not count.
        EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
}

// The last argument turns each case's name into part of the test's name, where GoogleTest accepts
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Clips, BadClips,
                         ::testing::Values(BadClip{"NegativeLength", R"({"length": -1})", "length"},
                                           BadClip{"LoopNotABool", R"({"loop": 1})", "loop"},
                                           BadClip{"ShortKey", R"({"curves": [{"position": [[0, 1, 2]]}]})", "position"},
                                           BadClip{"TextKey", R"({"curves": [{"euler": [[0, "a", 0, 0]]}]})", "euler"},
                                           BadClip{"PathNotText", R"({"curves": [{"path": 3}]})", "path"},
                                           BadClip{"NotAnObject", R"([1, 2])", "object"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::physicstest
