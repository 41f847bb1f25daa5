/*
 * Checks what the state dump contains and that a fixed-step run gives the same dump twice. The
 * first test compares a small scene value by value. The second plays a scene of CoreWanderer
 * objects on a restarted engine with the same random seed and compares the two dump texts.
 * Movement, delayed calls, routines and object creation all feed into that text, so a change in
 * the order of their work or of their random draws can show up as a difference.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/Random.h"
#include "engine/core/StateDump.h"
#include "engine/core/Time.h"

namespace engine::coretest {
namespace {

// Walks forward, turns by a random angle on a delayed call, blinks its lamp from a routine and
// now and then drops a short-lived spark: a little of everything the frame loop schedules.
class CoreWanderer : public Behaviour {
public:
    float speed = 1;
    // Serves as both the first delay and the interval, so the first turn comes after 0.5 s by
    // default and not at once.
    float turnEvery = 0.5f;
    int sparks = 0;
    // Summed up in FixedUpdate, apart from the position that Update changes, so the dump also
    // reflects how many fixed steps ran.
    float travelled = 0;

    // Registered fields are the ones a dump lists, which is why the counters are here too. Turn
    // must be registered because InvokeRepeating looks it up by name.
    static void Describe(TypeBuilder<CoreWanderer>& t) {
        t.field("speed", &CoreWanderer::speed)
            .field("turnEvery", &CoreWanderer::turnEvery)
            .field("sparks", &CoreWanderer::sparks)
            .field("travelled", &CoreWanderer::travelled)
            .method("Turn", &CoreWanderer::Turn);
    }

    void Start() override {
        InvokeRepeating("Turn", turnEvery, turnEvery);
        StartCoroutine(Blink());
    }
    void FixedUpdate() override { travelled += speed * Time::deltaTime(); }
    void Update() override { transform().Translate(transform().forward() * speed * Time::deltaTime()); }
    void Turn() {
        // Draws from the generator shared by all wanderers, so the result depends on the order in
        // which their delayed calls run.
        transform().Rotate({0, Random::Range(-60.0f, 60.0f), 0});
        if (Random::Range(0, 3) == 0) DropSpark();
    }

private:
    Routine Blink() {
        while (true) {
            co_await WaitForSeconds{0.4f};
            GameObject& lamp = transform().Child("Lamp").gameObject();
            // The routine belongs to the wanderer and not to the lamp, so switching the lamp off
            // does not stop it.
            lamp.SetActive(!lamp.activeSelf());
            // Moves past the current frame before the frame number is tested. A toggle in frame 28
            // goes on to frame 29 and then waits for 35, although 28 is itself a multiple of 7.
            co_await NextFrame{};
            co_await WaitUntil([] { return Time::frameCount() % 7 == 0; });
        }
    }
    void DropSpark() {
        // The counter goes up first, so the first spark is Spark1 and the mark below gets the same
        // number. Marks stay as children of the wanderer and so leave a trace in the dump.
        GameObject& spark = GameObject::Create("Spark" + std::to_string(++sparks));
        spark.transform().SetPosition(transform().position());
        // The spark itself is never dumped, but this draw advances the shared generator and so
        // affects the angles drawn after it.
        spark.transform().SetLocalEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
        Destroy(spark);  // gone at the end of this frame; the dump never sees it
        GameObject::Create("Mark" + std::to_string(sparks), &gameObject()).transform().SetLocalPosition({0, 1, 0});
    }
};

class StateDumpTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        TypeRegistry::Get().Register<CoreWanderer>("CoreWanderer");
    }
    // Runs a fixture on a fresh engine for `frames` frames and returns the dump text.
    std::string RunAndDump(const std::string& fixture, int frames) {
        RestartEngine();
        // Seeded after the restart and before the load, so both runs draw the same numbers from
        // the first one on.
        Random::Seed(42);
        EXPECT_TRUE(Load(fixture));
        RunFrames(frames);
        return StateDump::Build().dump(2);
    }
};

// Compares with a tolerance because world positions and angles are computed through the parent's
// transform. A failed ASSERT leaves this helper, and the calling test goes on.
void ExpectVec3(const Json& value, Vec3 expected) {
    ASSERT_TRUE(value.is_array()) << value;
    ASSERT_EQ(value.size(), 3u) << value;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(value[static_cast<std::size_t>(i)].get<float>(), expected[i], 1e-4f) << value;
}

// Returns a set, so comparing keys ignores their order but still catches one too many as well as
// one missing.
std::set<std::string> Keys(const Json& object) {
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.insert(key);
    return keys;
}

TEST_F(StateDumpTest, ListsTheClockAndEveryObjectWithItsRegisteredFields) {
    ASSERT_TRUE(Load("dump.json"));
    // Moves the object to the persistent scene, which is why its path comes last below and carries
    // another scene name.
    DontDestroyOnLoad(Object("/Keeper"));
    RunFrames(3);
    Json dump = StateDump::Build();

    for (const char* key : {"frame", "time", "unscaledTime", "timeScale", "activeScene", "objects"}) {
        EXPECT_TRUE(dump.contains(key)) << key;
    }
    EXPECT_EQ(dump["frame"], 3);
    // Three frames of 1/60 s make 0.05 s. Scaled and unscaled time agree because the time scale is
    // 1.
    EXPECT_NEAR(dump["time"].get<double>(), 0.05, 1e-9);
    EXPECT_NEAR(dump["unscaledTime"].get<double>(), 0.05, 1e-9);
    EXPECT_EQ(dump["timeScale"], 1);
    EXPECT_EQ(dump["activeScene"], "Dump");

    const Json& objects = dump["objects"];
    // The checks below index into this list, so a wrong size ends the test here.
    ASSERT_EQ(objects.size(), 4u);
    const std::set<std::string> objectKeys = {
        "scene",    "path",  "name",          "tag",        "activeSelf", "activeInHierarchy",
        "position", "euler", "localPosition", "localEuler", "localScale", "components"};
    std::vector<std::string> paths;
    for (const Json& object : objects) {
        EXPECT_EQ(Keys(object), objectKeys) << object["path"];
        for (const Json& component : object["components"]) {
            EXPECT_EQ(Keys(component), (std::set<std::string>{"type", "enabled", "fields"}));
        }
        paths.push_back(object["scene"].get<std::string>() + ":" + object["path"].get<std::string>());
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"Dump:/Panel", "Dump:/Panel/Child", "Dump:/Empty",
                                               "DontDestroyOnLoad:/Keeper"}));

    const Json& panel = objects[0];
    EXPECT_EQ(panel["name"], "Panel");
    EXPECT_EQ(panel["tag"], "Finish");
    EXPECT_EQ(panel["activeSelf"], true);
    ExpectVec3(panel["position"], {1, 2, 3});
    ExpectVec3(panel["euler"], {0, 90, 0});
    ExpectVec3(panel["localScale"], {2, 2, 2});
    EXPECT_EQ(panel["components"][0]["type"], "CoreFieldBag");
    EXPECT_EQ(panel["components"][0]["enabled"], true);
    const Json& fields = panel["components"][0]["fields"];
    EXPECT_EQ(fields["speed"], 2.5);
    EXPECT_EQ(fields["count"], 3);
    EXPECT_EQ(fields["flag"], true);
    EXPECT_EQ(fields["label"], "hi");
    EXPECT_EQ(fields["offset"], Json::array({1.0, 0.0, 0.0}));
    EXPECT_EQ(fields["target"], "/Panel/Child") << "references are paths";
    EXPECT_EQ(fields["probe"], "/Panel/Child") << "component references name their object";
    EXPECT_EQ(fields["targets"], Json::array({"/Panel", "/Panel/Child"})) << "arrays are lists";
    EXPECT_EQ(fields["values"], Json::array({1, 2, 3}));
    // A binding is written as object path, component type and method, so the text shows the target
    // without a pointer value.
    EXPECT_EQ(fields["onClick"], Json::array({"/Panel:CoreFieldBag.Ping()"}));

    const Json& child = objects[1];
    // An inactive object is listed like any other, and so is its disabled component.
    EXPECT_EQ(child["activeSelf"], false);
    EXPECT_EQ(child["activeInHierarchy"], false);
    ExpectVec3(child["localPosition"], {0, 0, 1});
    // The panel sits at (1, 2, 3), is turned 90 degrees about y and scaled by 2. The child's local
    // (0, 0, 1) becomes (0, 0, 2), turns into (2, 0, 0), and lands at (3, 2, 3).
    ExpectVec3(child["position"], {3, 2, 3});
    EXPECT_EQ(child["components"][0], (Json{{"type", "CoreProbe"}, {"enabled", false}, {"fields", {{"label", "C"}}}}));

    const Json& empty = objects[2]["components"][0]["fields"];
    EXPECT_TRUE(empty["target"].is_null()) << "a missing reference is null";
    EXPECT_TRUE(empty["probe"].is_null());
    EXPECT_EQ(empty["targets"], Json::array());
}

TEST_F(StateDumpTest, AFixedStepRunRepeatsExactly) {
    std::string first = RunAndDump("determinism.json", 400);
    std::string second = RunAndDump("determinism.json", 400);
    // Compares the whole text, so even a difference in the last printed digit of one number fails.
    EXPECT_EQ(first, second);

    // The run did something worth comparing: the walkers moved, turned and dropped marks.
    Json dump = Json::parse(first);
    EXPECT_EQ(dump["frame"], 400);
    // Reads the live objects of the second run, which are still loaded; the comparison above is
    // what lets them stand for the first run as well.
    EXPECT_GT(Get<CoreWanderer>("/Walker").sparks, 0);
    EXPECT_GT(Get<CoreWanderer>("/Runner").sparks, 0);
    EXPECT_GT(glm::length(Object("/Walker").transform().position()), 1.0f);
    EXPECT_NE(Object("/Walker").transform().localEulerAngles().y, 0.0f);
    // One Blink routine and one repeating Turn for each of the two wanderers. A higher number
    // would mean that finished work is piling up, a lower one that a loop had died.
    EXPECT_EQ(engine().scheduler().RoutineCount(), 2u);
    EXPECT_EQ(engine().scheduler().PendingInvokeCount(), 2u);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace engine::coretest
