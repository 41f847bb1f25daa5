/*
 * Checks that an error inside a component's code is contained: it produces one log line naming the
 * operation and object, and the other components keep running. CoreFaulty fails on demand, either
 * in Start or Update or through Fail and FailLater, while counters on both sides of the fault show
 * how far each call got. Each case reloads the scene, so the counters begin at zero.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using Lines = std::vector<std::string>;

// Does one faulty thing (chosen by `fault`) where `site` says, after a step that must keep
// its effect: it moves its object one unit along x first.
class CoreFaulty : public Behaviour {
public:
    std::string fault = "none";
    std::string site = "Update";
    Ref<GameObject> target;
    // Never assigned, so it stands for a reference that was empty from the start, unlike target,
    // whose object gets destroyed.
    Ref<GameObject> nothing;
    Array<int> values;
    int before = 0;
    int after = 0;

    static void Describe(TypeBuilder<CoreFaulty>& t) {
        t.field("target", &CoreFaulty::target).field("values", &CoreFaulty::values).method("Fail", &CoreFaulty::Fail);
    }

    void Start() override {
        if (site == "Start") Fault();
    }
    void Update() override {
        if (site == "Update") Fault();
    }
    void Fail() { Fault(); }
    Routine FailLater() {
        // Waits a frame first, so the fault is raised when the routine is resumed and not inside
        // the StartCoroutine call.
        co_await NextFrame{};
        Fault();
    }

private:
    // Counts the attempt, moves the object, then runs the chosen faulty line. Each of those lines
    // is expected to leave the method by an error, so after grows only when none was hit. With
    // fault set to none, both counters rise together.
    void Fault() {
        ++before;
        transform().Translate({1, 0, 0});
        if (fault == "empty") nothing->SetActive(true);
        if (fault == "stale") target->SetActive(true);
        // The index fails before the addition takes place, so before keeps the value it got from
        // the increment above.
        if (fault == "index") before += values[2];
        if (fault == "child") gameObject().Child("Nope");
        if (fault == "childIndex") transform().GetChild(0);
        ++after;
    }
};

class FailureTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        TypeRegistry::Get().Register<CoreFaulty>("CoreFaulty");
    }
};

TEST_F(FailureTest, AFaultInUpdateWritesOneLineAndTheFrameGoesOn) {
    struct Case {
        const char* fault;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"empty", "CoreFaulty.Update on /Broken/Inner: missing reference to GameObject"},
        {"stale", "CoreFaulty.Update on /Broken/Inner: missing reference to GameObject"},
        {"index", "CoreFaulty.Update on /Broken/Inner: index 2 is outside an array of 2"},
        {"child", "CoreFaulty.Update on /Broken/Inner: no child \"Nope\" under /Broken/Inner"},
        {"childIndex", "CoreFaulty.Update on /Broken/Inner: child 0 of /Broken/Inner (it has 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(Load("failure.json"));
        Destroy(Object("/Doomed"));
        // The fault is still none here, so this frame completes normally and leaves before and
        // after at 1 and x at 1.
        RunFrames(1);  // the start frame; the doomed object goes at its end
        CoreFaulty& faulty = Get<CoreFaulty>("/Broken/Inner");
        faulty.fault = c.fault;
        // Only errors from the two measured frames should count.
        ClearErrors();

        std::size_t mark = Trace::Mark();
        RunFrames(2);
        EXPECT_EQ(Errors(), (Lines{c.line, c.line})) << "one line per failed call";
        // Every Update comes ahead of the first LateUpdate in a frame, and the probes on either
        // side of the failure keep their places in both passes.
        EXPECT_EQ(Trace::Of({"Before", "Inner", "After"}, mark),
                  (Lines{"Before:Update", "Inner:Update", "After:Update", "Before:LateUpdate", "Inner:LateUpdate",
                         "After:LateUpdate", "Before:Update", "Inner:Update", "After:Update", "Before:LateUpdate",
                         "Inner:LateUpdate", "After:LateUpdate"}));
        // One clean start frame plus two failing frames; the move precedes the fault too, hence x
        // reaches 3 while after stays at 1.
        EXPECT_EQ(faulty.before, 3);
        EXPECT_EQ(faulty.after, 1) << "only the start frame got past the fault";
        EXPECT_FLOAT_EQ(faulty.transform().position().x, 3.0f) << "steps before the fault keep their effect";
    }
}

TEST_F(FailureTest, EveryGuardedCallNamesItsOperation) {
    struct Case {
        const char* what;
        // Null when the fault comes from a lifecycle hook and needs no outside push.
        std::function<void(CoreFaulty&, CoreTest&)> trigger;  // after the start frame
        const char* site;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"Start", nullptr, "Start", "CoreFaulty.Start on /Broken/Inner: missing reference to GameObject"},
        {"a delayed call", [](CoreFaulty& f, CoreTest&) { f.Invoke("Fail", 0.0f); }, "",
         "CoreFaulty.Fail on /Broken/Inner: missing reference to GameObject"},
        {"a routine step", [](CoreFaulty& f, CoreTest&) { f.StartCoroutine(f.FailLater()); }, "",
         "CoreFaulty.routine on /Broken/Inner: missing reference to GameObject"},
        {"a bound event", [](CoreFaulty&, CoreTest&) { FindObjectOfType<CoreFieldBag>()->onClick.Invoke(); }, "",
         "CoreFaulty.Fail on /Broken/Inner: missing reference to GameObject"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load("failure.json"));
        CoreFaulty& faulty = Get<CoreFaulty>("/Broken/Inner");
        faulty.fault = "empty";
        // Set before the first frame, because Start runs in it. An empty site matches neither
        // hook, which leaves the trigger as the sole way to reach the fault.
        faulty.site = c.site;
        RunFrames(1);
        if (c.trigger) c.trigger(faulty, *this);
        // Two frames give the delayed call and the routine, which sleeps for one frame, time to
        // run.
        RunFrames(2);
        EXPECT_EQ(Errors(), (Lines{c.line}));
        // A single attempt across all the frames shows that a failed Start or delayed call is not
        // retried.
        EXPECT_EQ(faulty.before, 1);
        EXPECT_EQ(faulty.after, 0);
        // A routine that failed must be dropped from the scheduler, not left waiting.
        EXPECT_EQ(engine().scheduler().RoutineCount(), 0u);

        std::size_t mark = Trace::Mark();
        RunFrames(1);
        // One more frame proves that the object and its neighbour still get their updates after
        // the failure.
        EXPECT_EQ(Trace::Of({"Inner", "After"}, mark),
                  (Lines{"Inner:Update", "After:Update", "Inner:LateUpdate", "After:LateUpdate"}));
        ClearErrors();
    }
}

}  // namespace
}  // namespace engine::coretest
