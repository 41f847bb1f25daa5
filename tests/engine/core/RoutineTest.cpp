/*
 * Checks when coroutines resume, in which order, and what ends them. CoreRunner holds small
 * routines that record their steps in its own notes or in the shared Trace, and RoutineTest loads
 * a fixture with one runner and plays the first frame, so test bodies begin at frame 1. The tests
 * start routines from outside the frame loop or through the runner's Update hook, advance with
 * RunFrames, then compare the recorded frame numbers and ask the scheduler whether any routine is
 * left.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/Time.h"

namespace engine::coretest {
namespace {

using Lines = std::vector<std::string>;

// Reads the frame counter at the moment of the call, so At("next") in frame 3 gives "next@3".
std::string At(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

// Runs the routines under test and notes what they reach as "<what>@<frame>".
class CoreRunner : public Behaviour {
public:
    std::vector<std::string> notes;
    int ticks = 0;
    bool ready = false;
    bool traceFrames = false;
    // Called from Update with the runner itself, which lets a test start routines in the middle of
    // a frame and not just between frames.
    std::function<void(CoreRunner&)> onUpdate;

    // The test that stops routines starts Ticker by its name, so it has to be registered here; the
    // other routines are passed as Routine objects.
    static void Describe(TypeBuilder<CoreRunner>& t) { t.method("Ticker", &CoreRunner::Ticker); }

    void Update() override {
        if (traceFrames) Trace::Add(At("Update"));
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (traceFrames) Trace::Add(At("LateUpdate"));
    }

    Routine Scaled() {
        co_await WaitForSeconds{1.0f};
        notes.push_back(At("scaled"));
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime{1.0f};
        notes.push_back(At("real"));
    }
    Routine Next() {
        Trace::Add(At("next"));
        co_await NextFrame{};
        Trace::Add(At("next"));
    }
    Routine End() {
        co_await EndOfFrame{};
        Trace::Add(At("end"));
        // The second wait is not met by the phase that is already running: started in frame 3,
        // this routine gives end@3 and then end@4.
        co_await EndOfFrame{};
        Trace::Add(At("end"));
    }
    Routine Parent() {
        Trace::Add(At("parent"));
        // The child runs at once up to its first wait. When it ends, the parent goes on in the
        // same frame, so child@5 is followed directly by parent@5.
        co_await Child();
        Trace::Add(At("parent"));
    }
    Routine Child() {
        Trace::Add(At("child"));
        co_await NextFrame{};
        Trace::Add(At("child"));
        co_await NextFrame{};
        Trace::Add(At("child"));
    }
    Routine Instant() {
        Trace::Add(At("instant"));
        // Without a co_ keyword in the body this would be an ordinary function and not a
        // coroutine.
        co_return;
    }
    Routine ParentOfInstant() {
        co_await Instant();
        Trace::Add(At("afterInstant"));
        co_await NextFrame{};
        Trace::Add(At("afterInstant"));
    }
    Routine Until() {
        co_await WaitUntil([this] { return ready; });
        notes.push_back(At("until"));
    }
    Routine Ticker() {
        while (true) {
            co_await NextFrame{};
            ++ticks;
        }
    }
    Routine DeactivatesItself() {
        co_await NextFrame{};
        gameObject().SetActive(false);
        // Still runs although the object is already inactive: stopping takes hold at the next
        // wait, not in the middle of a step.
        notes.push_back(At("deactivated"));
        co_await Child();
        notes.push_back("never");
    }
    Routine DestroysItself() {
        co_await NextFrame{};
        Destroy(gameObject());
        // Writes to a member after Destroy, so it relies on the component outliving the call until
        // this step is over.
        notes.push_back(At("destroyed"));
        co_await NextFrame{};
        notes.push_back("never");
    }
    Routine Throws() {
        co_await NextFrame{};
        notes.push_back(At("throws"));
        throw std::runtime_error("boom");
    }
    Routine ThrowsAtOnce() {
        Ref<GameObject> nothing;
        // Using the empty Ref throws, and that happens before the routine has reached any wait.
        nothing->SetActive(false);
        co_return;
    }
};

class RoutineTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        TypeRegistry::Get().Register<CoreRunner>("CoreRunner");
        ASSERT_TRUE(Load("routine.json"));
        RunFrames(1);
    }
    CoreRunner& Runner() { return Get<CoreRunner>("/Holder/Runner"); }
};

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroAndRealtimeWaitsDoNot) {
    Runner().StartCoroutine(Runner().Scaled());
    Runner().StartCoroutine(Runner().Realtime());
    Time::SetTimeScale(0);
    RunFrames(119);
    // A frame lasts 1/60 s, so one real second from frame 1 ends at frame 61 even with the scale
    // at zero. Scaled time stands still until frame 120, and its full second then ends at frame
    // 180.
    EXPECT_EQ(Runner().notes, (Lines{"real@61"}));
    Time::SetTimeScale(1);
    RunFrames(100);
    EXPECT_EQ(Runner().notes, (Lines{"real@61", "scaled@180"}));
    EXPECT_EQ(engine().scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, FrameWaitsAndNestedRoutinesResumeInTheirPhase) {
    CoreRunner& runner = Runner();
    runner.traceFrames = true;
    runner.onUpdate = [](CoreRunner& r) {
        if (Time::frameCount() != 3) return;
        r.StartCoroutine(r.Next());
        r.StartCoroutine(r.End());
        r.StartCoroutine(r.Parent());
        r.StartCoroutine(r.ParentOfInstant());
    };
    RunFrames(1);
    // Taken after frame 2, so that frame's Update and LateUpdate lines stay out of the comparison
    // and the trace starts with frame 3, where the hook fires.
    std::size_t mark = Trace::Mark();
    RunFrames(4);
    // Started routines run their first step inside Update. Later steps come between Update and
    // LateUpdate in the order the routines were started, and end-of-frame waits follow LateUpdate.
    EXPECT_EQ(Trace::Since(mark),
              (Lines{
                  "Update@3",     "next@3",       "parent@3", "child@3",        "instant@3",    "afterInstant@3",
                  "LateUpdate@3", "end@3",                                                                //
                  "Update@4",     "next@4",       "child@4",  "afterInstant@4", "LateUpdate@4", "end@4",  //
                  "Update@5",     "child@5",      "parent@5", "LateUpdate@5",                             //
                  "Update@6",     "LateUpdate@6",
              }));
    EXPECT_EQ(engine().scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstRoutinePhaseWhereItHolds) {
    Runner().StartCoroutine(Runner().Until());
    RunFrames(5);
    EXPECT_TRUE(Runner().notes.empty());
    // Set between frames 6 and 7, so the condition is first seen to hold in frame 7.
    Runner().ready = true;
    RunFrames(2);
    EXPECT_EQ(Runner().notes, (Lines{"until@7"}));
}

TEST_F(RoutineTest, RoutinesStopWithTheirObjectsActivityAndTheirComponent) {
    struct Case {
        const char* what;
        std::function<void(CoreRunner&, RoutineHandle)> act;
        // True when the action must leave the routine running. Disabling the component is the one
        // such case; deactivating or destroying does end it.
        bool keepsTicking;
    };
    const std::vector<Case> cases = {
        {"object deactivated", [](CoreRunner& r, RoutineHandle) { r.gameObject().SetActive(false); }, false},
        {"parent deactivated", [](CoreRunner& r, RoutineHandle) { r.gameObject().parent()->SetActive(false); }, false},
        {"component destroyed", [](CoreRunner& r, RoutineHandle) { Destroy(r); }, false},
        {"object destroyed", [](CoreRunner& r, RoutineHandle) { Destroy(r.gameObject()); }, false},
        {"all stopped", [](CoreRunner& r, RoutineHandle) { r.StopAllCoroutines(); }, false},
        {"stopped by handle", [](CoreRunner& r, RoutineHandle h) { r.StopCoroutine(h); }, false},
        {"component disabled", [](CoreRunner& r, RoutineHandle) { r.SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load("routine.json"));
        RunFrames(1);
        // A Ref and not a plain reference, because two of the actions destroy the runner and the
        // checks below must be able to notice that.
        Ref<CoreRunner> runner(&Runner());
        RoutineHandle handle = runner->StartCoroutine("Ticker");
        EXPECT_TRUE(engine().scheduler().IsRunning(handle));
        RunFrames(4);
        ASSERT_EQ(runner->ticks, 4);
        c.act(*runner, handle);
        RunFrames(5);
        // Activating the objects again must not revive a routine that was stopped, so five more
        // frames are played before the ticks are counted.
        Object("/Holder").SetActive(true);
        if (runner) runner->gameObject().SetActive(true);
        RunFrames(5);
        if (c.keepsTicking) {
            // One tick a frame: 4 before the action, 5 after it and 5 after the reactivation.
            EXPECT_EQ(runner->ticks, 14);
            EXPECT_TRUE(engine().scheduler().IsRunning(handle));
        } else {
            if (runner) {
                EXPECT_EQ(runner->ticks, 4);
            }
            EXPECT_FALSE(engine().scheduler().IsRunning(handle));
            EXPECT_EQ(engine().scheduler().RoutineCount(), 0u);
        }
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RoutineTest, ARoutineThatEndsItsOwnObjectMidStepIsSafe) {
    Ref<CoreRunner> runner(&Runner());
    runner->StartCoroutine(runner->DeactivatesItself());
    RunFrames(3);
    // Started in frame 1 and resumed in frame 2. The missing "never" shows that nothing after the
    // nested wait was reached.
    EXPECT_EQ(runner->notes, (Lines{"deactivated@2"}));
    EXPECT_EQ(engine().scheduler().RoutineCount(), 0u);

    runner->gameObject().SetActive(true);
    runner->StartCoroutine(runner->DestroysItself());
    RunFrames(3);
    EXPECT_FALSE(runner);
    EXPECT_EQ(engine().scheduler().RoutineCount(), 0u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RoutineTest, AThrowingRoutineWritesOneLineAndEnds) {
    CoreRunner& runner = Runner();
    RoutineHandle ticker = runner.StartCoroutine(runner.Ticker());
    RoutineHandle throwing = runner.StartCoroutine(runner.Throws());
    RoutineHandle atOnce = runner.StartCoroutine(runner.ThrowsAtOnce());
    RunFrames(5);
    // The routine started last reports first, because it throws while being started; "boom" comes
    // from the step in frame 2. The ticker beside them keeps all of its five ticks.
    EXPECT_EQ(Errors(), (Lines{"CoreRunner.routine on /Holder/Runner: missing reference to GameObject",
                               "CoreRunner.routine on /Holder/Runner: boom"}));
    EXPECT_EQ(runner.notes, (Lines{"throws@2"}));
    EXPECT_FALSE(engine().scheduler().IsRunning(throwing));
    EXPECT_FALSE(engine().scheduler().IsRunning(atOnce));
    EXPECT_TRUE(engine().scheduler().IsRunning(ticker));
    EXPECT_EQ(runner.ticks, 5);
}

TEST_F(RoutineTest, StartingARoutineNeedsAnActiveObject) {
    CoreRunner& runner = Runner();
    runner.gameObject().SetActive(false);
    EXPECT_THROW(runner.StartCoroutine(runner.Ticker()), std::logic_error);
    EXPECT_EQ(engine().scheduler().RoutineCount(), 0u);
}

}  // namespace
}  // namespace engine::coretest
