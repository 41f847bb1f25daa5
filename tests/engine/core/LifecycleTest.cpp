/*
 * Checks when components are woken, started, updated, enabled, disabled and destroyed, and in
 * which order within a frame. Components and a test system write a line to one shared trace for
 * each hook. A test sets a mark, acts or runs a frame, and compares what was added since. Some
 * comparisons take the whole trace, which fixes the order between objects; others filter it by
 * label. Work asked for during a frame, such as starting or destroying, often takes effect later,
 * so the number of frames run between marks matters.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"

namespace engine::coretest {
namespace {

using Lines = std::vector<std::string>;

// Records the frame phases it sees: one of each per-frame hook, a delayed call and a routine
// that waits for the next frame and then for the end of that frame.
class CorePhaseProbe : public Behaviour {
public:
    static void Describe(TypeBuilder<CorePhaseProbe>& t) { t.method("Ping", &CorePhaseProbe::Ping); }

    void Start() override {
        Trace::Add("Runner:Start");
        // The delay is shorter than a frame of 1/60 second, so a call made in the first frame's
        // start phase is due in the second frame.
        Invoke("Ping", 0.01f);
        StartCoroutine(Steps());
    }
    void FixedUpdate() override { Trace::Add("Runner:FixedUpdate"); }
    void Update() override {
        Trace::Add("Runner:Update");
        // The object asks for its own destruction in the middle of frame 2. It still gets the rest
        // of that frame, which lets the test see the delayed call, the routine and LateUpdate come
        // before OnDisable.
        if (Time::frameCount() == 2) Destroy(gameObject());
    }
    void LateUpdate() override { Trace::Add("Runner:LateUpdate"); }
    void OnDisable() override { Trace::Add("Runner:OnDisable"); }
    void OnDestroy() override { Trace::Add("Runner:OnDestroy"); }
    void Ping() { Trace::Add("Runner:Ping"); }

private:
    // Started from Start in frame 1, it resumes in frame 2 after the Update calls, and once more
    // after rendering.
    Routine Steps() {
        co_await NextFrame{};
        Trace::Add("Runner:routine");
        co_await EndOfFrame{};
        Trace::Add("Runner:endOfFrame");
    }
};

// Writes to the same trace as the components, so the order between engine phases and component
// hooks can be compared in one list.
class PhaseSystem : public EngineSystem {
public:
    void Input() override { Trace::Add("system:Input"); }
    void FixedStep(float) override { Trace::Add("system:FixedStep"); }
    void Animate(float, float) override { Trace::Add("system:Animate"); }
    void Render() override { Trace::Add("system:Render"); }
};

class LifecycleTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        TypeRegistry::Get().Register<CorePhaseProbe>("CorePhaseProbe");
    }
    // An object may carry several probes, so the label picks one. A miss throws, since there is no
    // reference to return.
    CoreProbe& Probe(std::string_view path, std::string_view label) {
        for (CoreProbe* probe : Object(path).GetComponents<CoreProbe>()) {
            if (probe->label == label) return *probe;
        }
        throw MissingReference("test: no probe " + std::string(label));
    }
};

TEST_F(LifecycleTest, WakesTheWholeSceneBeforeAnyStartAndStartsBeforeTheFirstUpdate) {
    ASSERT_TRUE(Load("lifecycle.json"));
    // No frame has run yet, so all of this happens inside the load. Each component gets Awake and
    // OnEnable before the next one wakes. A1off is a disabled component on an active object, so it
    // gets Awake alone; the inactive Sleeper gets nothing.
    EXPECT_EQ(Trace::Since(0),
              (Lines{"A:Awake", "A:OnEnable", "A1:Awake", "A1:OnEnable", "A1off:Awake", "B:Awake", "B:OnEnable"}));

    std::size_t mark = Trace::Mark();
    RunFrames(1);
    // Each phase goes through all components before the next phase begins: no Update comes before
    // the last Start.
    EXPECT_EQ(Trace::Since(mark), (Lines{"A:Start", "A1:Start", "B:Start", "A:Update", "A1:Update", "B:Update",
                                         "A:LateUpdate", "A1:LateUpdate", "B:LateUpdate"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LifecycleTest, ComponentsWokenDuringUpdateStartAtTheNextFramesStartPhase) {
    ASSERT_TRUE(Load("lifecycle.json"));
    // B is the last to update, so both changes come after the other Update calls of frame 2. The
    // frame check keeps the callback from repeating them later.
    Probe("/B", "B").onUpdate = [this](CoreProbe&) {
        if (Time::frameCount() != 2) return;
        Object("/Sleeper").SetActive(true);
        Probe("/A/A1", "A1off").SetEnabled(true);
    };
    RunFrames(1);

    std::size_t mark = Trace::Mark();
    RunFrames(1);
    // Awake and OnEnable run at once, inside B's Update. A1off was awoken at load and gets
    // OnEnable only. Neither newcomer gets Update or LateUpdate in this frame, because it has not
    // started.
    EXPECT_EQ(Trace::Since(mark), (Lines{"A:Update", "A1:Update", "B:Update", "S:Awake", "S:OnEnable", "A1off:OnEnable",
                                         "A:LateUpdate", "A1:LateUpdate", "B:LateUpdate"}));
    EXPECT_EQ(engine().PendingStartCount(), 2u);

    mark = Trace::Mark();
    RunFrames(1);
    // Pending starts run in the order the components were enabled, and the newcomers update after
    // those that were already running.
    EXPECT_EQ(Trace::Since(mark),
              (Lines{"S:Start", "A1off:Start", "A:Update", "A1:Update", "B:Update", "S:Update", "A1off:Update",
                     "A:LateUpdate", "A1:LateUpdate", "B:LateUpdate", "S:LateUpdate", "A1off:LateUpdate"}));
}

TEST_F(LifecycleTest, AComponentEnabledFromAnEarlierAwakeIsAwokenFirst) {
    ASSERT_TRUE(Load("empty.json"));
    GameObject& holder = GameObject::Create("Holder");
    // While the holder is inactive, added components don't wake, which leaves time to set labels
    // and the callback first.
    holder.SetActive(false);
    auto& first = holder.AddComponent<CoreProbe>();
    first.label = "First";
    auto& second = holder.AddComponent<CoreProbe>();
    second.label = "Second";
    second.SetEnabled(false);
    first.onAwake = [&](CoreProbe&) { second.SetEnabled(true); };

    std::size_t mark = Trace::Mark();
    holder.SetActive(true);
    // Enabling Second from First's Awake wakes it on the spot, nested between First's Awake and
    // OnEnable. The activation then reaches Second itself and must not wake it again.
    EXPECT_EQ(Trace::Since(mark), (Lines{"First:Awake", "Second:Awake", "Second:OnEnable", "First:OnEnable"}));
    RunFrames(1);
    EXPECT_EQ(Trace::Of({"Second"}, mark),
              (Lines{"Second:Awake", "Second:OnEnable", "Second:Start", "Second:Update", "Second:LateUpdate"}));
}

TEST_F(LifecycleTest, OnEnableAndOnDisableFollowEveryChangeOfEnabledAndActive) {
    ASSERT_TRUE(Load("lifecycle.json"));
    RunFrames(1);
    // These are taken once up front because the last steps move the object, after which its old
    // path no longer finds it.
    CoreProbe& probe = Probe("/A/A1", "A1");
    GameObject& self = Object("/A/A1");
    GameObject& parent = Object("/A");
    GameObject& inactive = Object("/Sleeper");

    struct Step {
        const char* what;
        std::function<void()> act;
        Lines expected;
    };
    // The steps build on each other. A hook fires only when the combined state flips, that is, the
    // component enabled and its object and all ancestors active. Deactivating the parent of a
    // disabled component changes nothing, and so does enabling it there; only activating the
    // parent then gives OnEnable. Reparenting counts like any other change of the ancestors.
    const std::vector<Step> steps = {
        {"disable the component", [&] { probe.SetEnabled(false); }, {"A1:OnDisable"}},
        {"deactivate the parent", [&] { parent.SetActive(false); }, {}},
        {"enable it under an inactive parent", [&] { probe.SetEnabled(true); }, {}},
        {"activate the parent", [&] { parent.SetActive(true); }, {"A1:OnEnable"}},
        {"enable it again", [&] { probe.SetEnabled(true); }, {}},
        {"deactivate the object itself", [&] { self.SetActive(false); }, {"A1:OnDisable"}},
        {"deactivate the parent too", [&] { parent.SetActive(false); }, {}},
        {"activate the object under an inactive parent", [&] { self.SetActive(true); }, {}},
        {"activate the parent again", [&] { parent.SetActive(true); }, {"A1:OnEnable"}},
        {"move it under an inactive object", [&] { self.SetParent(&inactive); }, {"A1:OnDisable"}},
        {"move it to the scene root", [&] { self.SetParent(nullptr); }, {"A1:OnEnable"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        std::size_t mark = Trace::Mark();
        step.act();
        EXPECT_EQ(Trace::Of({"A1"}, mark), step.expected);
    }
    std::size_t mark = Trace::Mark();
    RunFrames(1);
    EXPECT_EQ(Trace::Of({"A1"}, mark), (Lines{"A1:Update", "A1:LateUpdate"})) << "Start runs once only";
    EXPECT_TRUE(probe.isActiveAndEnabled());
}

TEST_F(LifecycleTest, DestroyAppliesAtTheEndOfTheFrameAndLeavesStaleHandles) {
    struct Case {
        const char* what;
        const char* path;
        const char* componentLabel;  // empty: destroy the whole object
        bool disableFirst;
        std::vector<std::string_view> watched;
        Lines expected;
    };
    // Destroyed objects still finish the frame, then the whole tree gets OnDisable before the
    // first OnDestroy, parent before child. A component disabled earlier misses its Update and
    // gets no second OnDisable. An object that never woke gets no hooks at all, not even
    // OnDestroy.
    const std::vector<Case> cases = {
        {"an object with a child, asked twice",
         "/Parent",
         "",
         false,
         {"P", "K"},
         {"P:Update", "K:Update", "P:LateUpdate", "K:LateUpdate", "P:OnDisable", "K:OnDisable", "P:OnDestroy",
          "K:OnDestroy"}},
        {"one component of two",
         "/Solo",
         "Solo2",
         false,
         {"Solo", "Solo2"},
         {"Solo:Update", "Solo2:Update", "Solo:LateUpdate", "Solo2:LateUpdate", "Solo2:OnDisable", "Solo2:OnDestroy"}},
        {"a component disabled before",
         "/Solo",
         "Solo2",
         true,
         {"Solo", "Solo2"},
         {"Solo2:OnDisable", "Solo:Update", "Solo:LateUpdate", "Solo2:OnDestroy"}},
        {"an inactive object that never woke", "/Sleeper", "", false, {"S"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load("destroy.json"));
        RunFrames(1);
        GameObject& object = Object(c.path);
        Ref<GameObject> objectRef(&object);
        // Stays null for an object without children, so the check after the frame holds for it as
        // well.
        Ref<GameObject> childRef(object.childCount() > 0 ? &object.GetChild(0) : nullptr);
        const bool wholeObject = std::string_view(c.componentLabel).empty();
        Ref<CoreProbe> componentRef(wholeObject ? nullptr : &Probe(c.path, c.componentLabel));
        // The driver updates before the watched objects, so their Update lines show that
        // destruction waits.
        Get<CoreProbe>("/Driver").onUpdate = [&](CoreProbe&) {
            if (!wholeObject) {
                if (c.disableFirst) componentRef->SetEnabled(false);
                Destroy(*componentRef);
                EXPECT_TRUE(componentRef->IsBeingDestroyed());
            } else {
                Destroy(*objectRef);
                // The second request must change nothing: the expected trace has one OnDisable and
                // one OnDestroy for each probe.
                Destroy(*objectRef);
                // The mark reaches the whole tree at once, although the objects live until the
                // frame ends. The argument includes inactive ones.
                for (CoreProbe* probe : objectRef->GetComponentsInChildren<CoreProbe>(true)) {
                    EXPECT_TRUE(probe->IsBeingDestroyed()) << probe->label;
                }
            }
            EXPECT_TRUE(objectRef) << "nothing is freed before the end of the frame";
        };

        std::size_t mark = Trace::Mark();
        RunFrames(1);
        EXPECT_EQ(Trace::Of(c.watched, mark), c.expected);
        if (!wholeObject) {
            EXPECT_FALSE(componentRef);
            ASSERT_TRUE(objectRef);
            EXPECT_EQ(objectRef->components().size(), 1u);
            // A stale handle tests false, and using it throws instead of touching freed memory.
            EXPECT_THROW(componentRef->SetEnabled(true), MissingReference);
        } else {
            EXPECT_FALSE(objectRef);
            EXPECT_EQ(FindByPathInLoadedScenes(c.path), nullptr);
            EXPECT_FALSE(childRef);
            EXPECT_THROW(objectRef->SetActive(true), MissingReference);
        }
        // The callback refers to locals of this iteration and to handles that are now stale, so it
        // has to go before the next frame runs.
        Get<CoreProbe>("/Driver").onUpdate = nullptr;
        std::size_t after = Trace::Mark();
        RunFrames(1);
        std::vector<std::string_view> gone = c.watched;
        // The surviving Solo keeps updating, so only the destroyed component is watched here.
        if (!wholeObject) gone = {c.componentLabel};
        EXPECT_TRUE(Trace::Of(gone, after).empty()) << "a destroyed component gets no more calls";
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LifecycleTest, RunsThePhasesOfAFrameInOrder) {
    engine().AddSystem(std::make_unique<PhaseSystem>());
    ASSERT_TRUE(Load("phases.json"));
    Ref<GameObject> runner(&Object("/Runner"));

    std::size_t mark = Trace::Mark();
    RunFrames(1);
    // No fixed step is due in the first frame, and the delayed call and the routine are still
    // waiting.
    EXPECT_EQ(Trace::Since(mark), (Lines{"system:Input", "Runner:Start", "Runner:Update", "system:Animate",
                                         "Runner:LateUpdate", "system:Render"}));

    mark = Trace::Mark();
    RunFrames(1);
    // A fixed step calls the components before the system. Delayed calls come after Update and
    // before resumed routines, and the destruction asked for in Update comes last, after the
    // end-of-frame routine.
    EXPECT_EQ(Trace::Since(mark),
              (Lines{"system:Input", "Runner:FixedUpdate", "system:FixedStep", "Runner:Update", "Runner:Ping",
                     "Runner:routine", "system:Animate", "Runner:LateUpdate", "system:Render", "Runner:endOfFrame",
                     "Runner:OnDisable", "Runner:OnDestroy"}));
    EXPECT_FALSE(runner);
    EXPECT_EQ(engine().scheduler().RoutineCount(), 0u);
    EXPECT_EQ(engine().scheduler().PendingInvokeCount(), 0u);
}

}  // namespace
}  // namespace engine::coretest
