/*
 * Checks calls that are scheduled by method name and fire after a delay in scaled game time. A
 * small component notes the frame number of each call, and a table says what to do to it after
 * which frame and in which frames it should have been called. Frames last 1/60 second, so the
 * expected numbers can be worked out by hand. A second test covers the queries for pending calls
 * and the refusal of unknown names.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/Time.h"

namespace engine::coretest {
namespace {

// Notes the frame of every delayed call it receives.
class CoreBell : public Behaviour {
public:
    std::vector<long> rings;
    // Invoke finds its target by this registered name, so without the entry "Ring" would be
    // refused like any unknown name.
    static void Describe(TypeBuilder<CoreBell>& t) { t.method("Ring", &CoreBell::Ring); }
    void Ring() { rings.push_back(Time::frameCount()); }
};

class InvokeTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The type has to be registered before a scene that contains it is loaded.
        TypeRegistry::Get().Register<CoreBell>("CoreBell");
    }
};

TEST_F(InvokeTest, DelayedCallsFireAtTheFrameTheirScaledTimeIsDue) {
    using Action = std::function<void(CoreBell&)>;
    struct Case {
        const char* what;
        std::map<long, Action> after;  // run after the given frame
        int frames;
        std::vector<long> rings;
    };
    auto invoke = [](float seconds) { return [seconds](CoreBell& b) { b.Invoke("Ring", seconds); }; };
    auto scale = [](float s) { return [s](CoreBell&) { Time::SetTimeScale(s); }; };
    auto invokeAtHalfSpeed = [](CoreBell& b) {
        b.Invoke("Ring", 1.0f);
        Time::SetTimeScale(0.5f);
    };
    // Actions run between frames, so a delay set after frame 1 starts counting with frame 2: one
    // second is 60 frames and ends in frame 61. In the frozen row frames 2 to 31 use up half a
    // second, 32 to 131 add nothing, and the other 30 frames end at 161. The repeating row first
    // fires 30 frames after frame 1, then every 15 frames: 31, 46, 61, 76.
    const std::vector<Case> cases = {
        {"one second at 1/60", {{1, invoke(1.0f)}}, 70, {61}},
        {"due now runs in this frame's call phase", {{1, invoke(0.0f)}}, 5, {2}},
        {"frozen while the time scale is 0", {{1, invoke(1.0f)}, {31, scale(0)}, {131, scale(1)}}, 200, {161}},
        {"half speed takes twice the frames", {{1, invokeAtHalfSpeed}}, 200, {121}},
        {"survives deactivation",
         {{1, invoke(1.0f)}, {10, [](CoreBell& b) { b.gameObject().SetActive(false); }}},
         70,
         {61}},
        {"survives disabling", {{1, invoke(1.0f)}, {10, [](CoreBell& b) { b.SetEnabled(false); }}}, 70, {61}},
        {"cancelled with the component", {{1, invoke(1.0f)}, {10, [](CoreBell& b) { Destroy(b); }}}, 70, {}},
        {"cancelled with its object", {{1, invoke(1.0f)}, {10, [](CoreBell& b) { Destroy(b.gameObject()); }}}, 70, {}},
        {"cancelled by name", {{1, invoke(1.0f)}, {10, [](CoreBell& b) { b.CancelInvoke("Ring"); }}}, 70, {}},
        {"repeating", {{1, [](CoreBell& b) { b.InvokeRepeating("Ring", 0.5f, 0.25f); }}}, 80, {31, 46, 61, 76}},
        {"repeating until cancelled",
         {{1, [](CoreBell& b) { b.InvokeRepeating("Ring", 0.5f, 0.25f); }},
          {50, [](CoreBell& b) { b.CancelInvoke(); }}},
         80,
         {31, 46}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load("invoke.json"));
        // Some rows change the time scale, so it is set explicitly before each one.
        Time::SetTimeScale(1);
        CoreBell& bell = Get<CoreBell>("/Bell");
        Ref<CoreBell> bellRef(&bell);
        // This copy outlives the component, so the calls noted before a destruction can still be
        // compared.
        std::vector<long> rings;
        for (int frame = 1; frame <= c.frames; ++frame) {
            RunFrames(1);
            // The remaining frames still run after the bell is gone, to show that a leftover call
            // does no harm.
            if (!bellRef) continue;
            rings = bellRef->rings;
            auto action = c.after.find(Time::frameCount());
            if (action != c.after.end()) action->second(*bellRef);
        }
        EXPECT_EQ(rings, c.rings);
        if (!bellRef) {
            EXPECT_EQ(engine().scheduler().PendingInvokeCount(), 0u) << "nothing is left behind";
        }
        EXPECT_TRUE(Errors().empty());
        // The rows give absolute frame numbers, so each of them needs an engine that counts from
        // frame 1 again.
        RestartEngine();
    }
}

TEST_F(InvokeTest, ReportsWhetherACallIsPendingAndRefusesUnknownNames) {
    ASSERT_TRUE(Load("invoke.json"));
    CoreBell& bell = Get<CoreBell>("/Bell");
    EXPECT_FALSE(bell.IsInvoking());
    bell.Invoke("Ring", 0.1f);
    EXPECT_TRUE(bell.IsInvoking("Ring"));
    EXPECT_TRUE(bell.IsInvoking());
    EXPECT_FALSE(bell.IsInvoking("Other"));
    // The delay of 0.1 seconds is 6 frames, so the call has fired well within these 10.
    RunFrames(10);
    EXPECT_FALSE(bell.IsInvoking());
    // The name is checked when the call is scheduled, not when it is due, and a refused call
    // leaves nothing pending. Asking about an unknown name, as above, just answers false.
    EXPECT_THROW(bell.Invoke("Nope", 1.0f), MissingReference);
    EXPECT_THROW(bell.InvokeRepeating("Nope", 1.0f, 1.0f), MissingReference);
    EXPECT_EQ(engine().scheduler().PendingInvokeCount(), 0u);
}

}  // namespace
}  // namespace engine::coretest
