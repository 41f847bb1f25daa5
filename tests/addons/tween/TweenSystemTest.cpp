/*
 * Drives tweens through a real engine, one frame at a time, and checks the transforms they write
 * at chosen frames. Tests create objects in an empty scene, start tweens with the free functions,
 * set options on the returned handle and then step time with Frames. A default frame lasts 0.1 s,
 * so a one-second tween ends on the tenth frame, and the expected values follow from counting
 * frames. The tests also cover completion callbacks, cancelling, destroyed objects and time scale.
 * The determinism test stands apart from the fixture and builds a fresh engine for each of its two
 * runs.
 */
#include "addons/tween/Tween.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/startup/SystemStartup.h"

namespace tween {
namespace {

using engine::GameObject;
using engine::Vec3;

// Starts the engine's systems with a tween system at its slot.
void StartWithTweens(engine::Engine& engine) {
    // The startup object owns the systems added to it, and moving it into StartSystems hands them
    // over to the engine.
    engine::SystemStartup startup;
    startup.Add(engine::SystemSlot::Tweens, std::make_unique<TweenSystem>());
    engine::StartSystems(engine, std::move(startup));
}

// Distance between two angles in degrees, the short way round.
float AngleGap(float a, float b) { return std::abs(engine::WrapDegrees(a - b + 180.0f) - 180.0f); }

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// An engine with an empty scene loaded and a tween system; counts error lines.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        // The listener captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed. It counts only errors; lower levels are ignored.
        errorListener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view) {
            if (level == engine::LogLevel::Error) ++errors_;
        });
        folder_ = std::filesystem::path(testing::TempDir()) / ("zelvora_tween_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        const std::filesystem::path scene = folder_ / "empty.json";
        std::ofstream(scene) << R"({"scene": "TweenTest", "objects": []})";
        // The systems start before the scene loads, so the tween system is in place by the time a
        // test creates objects.
        StartWithTweens(engine_);
        ASSERT_TRUE(engine_.scenes().LoadFileNow(scene.string()));
    }
    void TearDown() override {
        // The engine is a member and is destroyed after TearDown, so anything it logs while
        // shutting down no longer reaches the listener.
        engine::Log::RemoveListener(errorListener_);
        engine::Log::SetStderr(true);
        std::filesystem::remove_all(folder_);
    }
    // Each step is a full engine frame. Ten default steps make up one second at a time scale of 1.
    void Frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) engine_.Frame(seconds);
    }

    engine::Engine engine_;
    int errors_ = 0;

private:
    int errorListener_ = 0;
    std::filesystem::path folder_;
};

TEST_F(TweenTest, MoveOverOneSecondHitsEachTenthAndEndsExactlyOnTarget) {
    GameObject& box = GameObject::Create("Box");
    const Vec3 target{10, -20, 5};
    int completions = 0;
    // The callback refers to a local counter, which is fine because all frames that can call it
    // run inside this test.
    Move(box, target, 1.0f).setOnComplete([&] { ++completions; });
    for (int frame = 1; frame <= 9; ++frame) {
        Frames(1);
        SCOPED_TRACE(frame);
        ExpectNear(box.transform().position(), target * (frame / 10.0f));
        EXPECT_EQ(completions, 0);
    }
    Frames(1);
    // The last frame is compared exactly, not within a tolerance: summed steps of 0.1 may miss 1.0
    // slightly, yet the tween must land on the target itself.
    EXPECT_EQ(box.transform().position(), target);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(IsTweening(box));
    // Further frames show that a finished tween neither writes again nor calls its completion a
    // second time.
    Frames(5);
    EXPECT_EQ(box.transform().position(), target);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    GameObject& box = GameObject::Create("Box");
    MoveX(box, 10, 1.0f).setDelay(0.3f);
    Frames(1);
    box.transform().SetPosition({5, 0, 0});  // moved by someone else while the tween waits
    EXPECT_TRUE(IsTweening(box));
    // Three frames use up the 0.3 s delay, so x is still the 5 that was set from outside.
    Frames(2);
    EXPECT_FLOAT_EQ(box.transform().position().x, 5);
    Frames(5);
    // After eight frames the tween is 0.5 s into its run. Starting from 5 it reads 5 + (10 - 5) *
    // 0.5 = 7.5; a start taken when MoveX was called would give 5.
    EXPECT_NEAR(box.transform().position().x, 7.5f, 1e-4);
    Frames(5);
    EXPECT_EQ(box.transform().position().x, 10);
    EXPECT_FALSE(IsTweening(box));
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensUnlessTheyIgnoreIt) {
    struct Case {
        bool ignoreTimeScale;
        float xWhileFrozen;
    };
    for (const Case c : {Case{false, 0}, Case{true, 5}}) {
        SCOPED_TRACE(c.ignoreTimeScale);
        GameObject& box = GameObject::Create("Box");
        engine::Time::SetTimeScale(0);
        MoveX(box, 10, 1.0f).setDelay(0.2f).setIgnoreTimeScale(c.ignoreTimeScale);
        // Seven frames are 0.7 s of unscaled time: 0.2 s of delay and half of the move, so the
        // tween that ignores the scale reaches 5 while the other has not left 0.
        Frames(7);
        EXPECT_NEAR(box.transform().position().x, c.xWhileFrozen, 1e-4);
        // The time scale is static state, so it has to go back to 1 for the next case and for
        // later tests. The 12 frames after it are exactly the 1.2 s that the frozen tween still
        // needs for its delay and move.
        engine::Time::SetTimeScale(1);
        Frames(12);
        EXPECT_EQ(box.transform().position().x, 10);
    }
}

TEST_F(TweenTest, PingPongGoesToTheTargetAndComesBack) {
    struct Checkpoint {
        // Frames are counted from the start of the tween, not from the previous checkpoint.
        int frame;
        float x;
        bool tweening;
    };
    struct Case {
        const char* name;
        // One loop is a full trip there and back, 20 frames here; -1 repeats without end.
        // Completion comes once, after the last trip, so the endless case never reports it: its
        // frame 105 is 5 frames into the sixth trip, at x = 5.
        int loops;
        Ease ease;
        std::vector<Checkpoint> checkpoints;
        int completions;
    };
    const Case cases[] = {
        {"one round trip", 1, Ease::Linear, {{5, 5, true}, {10, 10, true}, {15, 5, true}, {20, 0, false}}, 1},
        {"two round trips", 2, Ease::Linear, {{20, 0, true}, {30, 10, true}, {40, 0, false}, {45, 0, false}}, 1},
        {"without end", -1, Ease::Linear, {{25, 5, true}, {40, 0, true}, {105, 5, true}}, 0},
        // The way back mirrors the curve in time: half way back is ease(0.5) from the start.
        {"eased way back", 1, Ease::OutQuad, {{5, 7.5f, true}, {15, 7.5f, true}, {20, 0, false}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& box = GameObject::Create("Box");
        int completions = 0;
        MoveLocalX(box, 10, 1.0f).setLoopPingPong(c.loops).setEase(c.ease).setOnComplete([&] { ++completions; });
        int frame = 0;
        for (const Checkpoint& checkpoint : c.checkpoints) {
            // Only the difference is stepped: checkpoints 5 and 10 run 5 frames and then 5 more.
            Frames(checkpoint.frame - frame);
            frame = checkpoint.frame;
            SCOPED_TRACE(frame);
            EXPECT_NEAR(box.transform().localPosition().x, checkpoint.x, 1e-4);
            EXPECT_EQ(IsTweening(box), checkpoint.tweening);
        }
        EXPECT_EQ(completions, c.completions);
        // The endless tween would otherwise run on into the next cases, with a callback that
        // refers to this pass's counter after it has gone out of scope.
        Cancel(box);
    }
}

TEST_F(TweenTest, RotationSlerpsTheShortWayAndOvershootsWithTheCurve) {
    struct Checkpoint {
        int frame;
        float y;
    };
    struct Case {
        const char* name;
        float fromY;
        float toY;
        Ease ease;
        std::vector<Checkpoint> checkpoints;
    };
    // From 350 to 10 the short way is 20 degrees through 0, so frame 2 has turned 4 degrees to 354
    // and frame 8 has turned 16 to reach 6. Back-out at half time is 1.0876975, which takes the 90
    // degree turn to about 97.9.
    const Case cases[] = {
        {"350 to 10 passes 0", 350, 10, Ease::Linear, {{2, 354}, {5, 0}, {8, 6}, {10, 10}}},
        {"10 to 350 passes 0", 10, 350, Ease::Linear, {{5, 0}, {10, 350}}},
        {"back-out goes past 90", 0, 90, Ease::OutBack, {{5, 90 * 1.0876975f}, {10, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& wheel = GameObject::Create("Wheel");
        wheel.transform().SetLocalEulerAngles({0, c.fromY, 0});
        RotateLocal(wheel, {0, c.toY, 0}, 1.0f).setEase(c.ease);
        int frame = 0;
        for (const Checkpoint& checkpoint : c.checkpoints) {
            Frames(checkpoint.frame - frame);
            frame = checkpoint.frame;
            SCOPED_TRACE(frame);
            const Vec3 euler = wheel.transform().localEulerAngles();
            // Angles are compared by their gap round the circle, because a heading of 0 may be
            // read back as a value just under 360.
            EXPECT_LT(AngleGap(euler.y, checkpoint.y), 0.01f) << euler.y;
            EXPECT_LT(AngleGap(euler.x, 0), 0.01f);
            EXPECT_LT(AngleGap(euler.z, 0), 0.01f);
        }
    }
}

TEST_F(TweenTest, LocalAndWorldTweensUnderAParentThatMoves) {
    // The parent is turned 90 degrees about y ((x, y, z) -> (z, y, -x)), scaled by 2, and moved
    // from x = 10 to x = 20 half way: world tweens still land on their world targets, local
    // tweens on their local ones.
    enum class Quantity { Position, EulerY, Scale };
    struct Case {
        const char* name;
        std::function<void(GameObject&)> start;
        Quantity quantity;
        Vec3 world;
        Vec3 local;
    };
    // Expected values use the parent's final place, x = 20. MoveLocal to (1, 2, 3) is doubled to
    // (2, 4, 6), turned to (6, 4, -2) and shifted to (26, 4, -2). Move goes the other way: (1, 2,
    // 3) less the parent's place is (-19, 2, 3), turned back to (-3, 2, -19) and halved to (-1.5,
    // 1, -9.5).
    const Case cases[] = {
        {"Move", [](GameObject& o) { Move(o, {1, 2, 3}, 1); }, Quantity::Position, {1, 2, 3}, {-1.5f, 1, -9.5f}},
        {"MoveLocal", [](GameObject& o) { MoveLocal(o, {1, 2, 3}, 1); }, Quantity::Position, {26, 4, -2}, {1, 2, 3}},
        {"MoveY", [](GameObject& o) { MoveY(o, 7, 1); }, Quantity::Position, {20, 7, 0}, {0, 3.5f, 0}},
        {"MoveLocalZ", [](GameObject& o) { MoveLocalZ(o, 4, 1); }, Quantity::Position, {28, 0, 0}, {0, 0, 4}},
        {"Rotate", [](GameObject& o) { Rotate(o, {0, 30, 0}, 1); }, Quantity::EulerY, {0, 30, 0}, {0, 300, 0}},
        {"RotateLocal", [](GameObject& o) { RotateLocal(o, {0, 30, 0}, 1); }, Quantity::EulerY, {0, 120, 0}, {0, 30, 0}},
        {"Scale", [](GameObject& o) { Scale(o, {3, 3, 3}, 1); }, Quantity::Scale, {6, 6, 6}, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = GameObject::Create("Parent");
        parent.transform().SetPosition({10, 0, 0});
        parent.transform().SetLocalEulerAngles({0, 90, 0});
        parent.transform().SetLocalScale({2, 2, 2});
        GameObject& child = GameObject::Create("Child", &parent);
        c.start(child);
        Frames(5);
        // Moving the parent half way catches a world tween that converts its target to local space
        // only once, at the start.
        parent.transform().SetPosition({20, 0, 0});
        Frames(5);
        const engine::Transform& t = child.transform();
        switch (c.quantity) {
            case Quantity::Position:
                ExpectNear(t.position(), c.world);
                ExpectNear(t.localPosition(), c.local);
                break;
            case Quantity::EulerY:
                EXPECT_LT(AngleGap(t.eulerAngles().y, c.world.y), 0.01f);
                EXPECT_LT(AngleGap(t.localEulerAngles().y, c.local.y), 0.01f);
                break;
            case Quantity::Scale:
                ExpectNear(t.lossyScale(), c.world);
                ExpectNear(t.localScale(), c.local);
                break;
        }
        engine::Destroy(parent);
        Frames(1);
    }
}

TEST_F(TweenTest, TweensOfOneObjectRunTogetherAndTheLaterOneWritesLast) {
    GameObject& box = GameObject::Create("Box");
    Move(box, {10, 10, 0}, 1.0f);
    MoveX(box, -10, 1.0f);
    // The delay ends with the fifth frame, so the scale still reads 1 there and is half way, at
    // 1.5, after ten.
    Scale(box, {2, 2, 2}, 1.0f).setDelay(0.5f);
    Frames(5);
    // Both moves write x in every frame, and the one started later wins: x is -5 on its way to
    // -10, while y still follows the first move.
    ExpectNear(box.transform().position(), {-5, 5, 0});
    ExpectNear(box.transform().localScale(), {1, 1, 1});
    Frames(5);
    ExpectNear(box.transform().position(), {-10, 10, 0});
    ExpectNear(box.transform().localScale(), {1.5f, 1.5f, 1.5f});
    // Cancelling stops the scale tween where it is; the object neither jumps to the target nor
    // returns to its start.
    Cancel(box);
    EXPECT_FALSE(IsTweening(box));
    Frames(5);
    ExpectNear(box.transform().localScale(), {1.5f, 1.5f, 1.5f});
}

TEST_F(TweenTest, TweenOfADestroyedObjectEndsSilently) {
    GameObject& box = GameObject::Create("Box");
    bool completed = false;
    TweenHandle handle = Move(box, {10, 0, 0}, 1.0f).setOnComplete([&] { completed = true; });
    Frames(2);
    engine::Destroy(box);
    Frames(2);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(TweenSystem::Get().Count(), 0u);
    // A handle may outlive its tween. Setters on it must still chain, without reviving the tween
    // or calling the new completion.
    handle.setEase(Ease::OutBack).setDelay(1).setOnComplete([&] { completed = true; }).Cancel();
    Frames(12);
    EXPECT_FALSE(completed);
    EXPECT_EQ(errors_, 0);
}

TEST_F(TweenTest, CompletionCanChainTheNextTweenWhichStartsNextFrame) {
    GameObject& box = GameObject::Create("Box");
    std::vector<GameObject*> extras;
    for (int i = 0; i < 20; ++i) extras.push_back(&GameObject::Create("Extra"));
    MoveX(box, 10, 0.5f).setOnComplete([&] {
        // Enough new tweens to move the system's storage while it is being walked.
        for (GameObject* extra : extras) MoveY(*extra, 1, 1.0f);
        MoveY(box, 5, 0.5f).setOnComplete([] { throw std::runtime_error("boom"); });
    });
    // The move of 0.5 s completes in the fifth frame. The tweens started by its callback must not
    // advance in that same frame, so y is still 0.
    Frames(5);
    EXPECT_EQ(box.transform().position(), Vec3(10, 0, 0));
    Frames(1);
    // One frame of 0.1 s is a fifth of the 0.5 s move to 5, hence 1.
    EXPECT_NEAR(box.transform().position().y, 1, 1e-4);
    Frames(4);
    EXPECT_EQ(box.transform().position(), Vec3(10, 5, 0));
    EXPECT_EQ(errors_, 1);  // the throwing completion is logged, and the frame goes on
    // The last extra has run five frames of its one-second move, so the tweens added during the
    // walk were all kept and stepped.
    EXPECT_NEAR(extras.back()->transform().position().y, 0.5f, 1e-4);
}

// Runs a mix of tweens in a fresh engine and returns every value written.
std::vector<float> RunScenario(const std::filesystem::path& scene) {
    // The engine is local and ends with the function, so no state of one run carries over to the
    // next through it.
    engine::Engine engine;
    StartWithTweens(engine);
    EXPECT_TRUE(engine.scenes().LoadFileNow(scene.string()));
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B", &a);
    // Three round trips of 1.4 s take 4.2 s, inside the roughly 5.3 s that the 240 frames cover,
    // so the recording includes the end of this tween too.
    Move(a, {3, 1, -2}, 0.7f).setEase(Ease::OutElastic).setLoopPingPong(3);
    RotateLocal(b, {20, 200, 10}, 0.9f).setEase(Ease::OutBack).setDelay(0.05f);
    Scale(b, {0.5f, 2, 1}, 0.4f).setEase(Ease::InOutSine).setLoopPingPong();
    std::vector<float> values;
    for (int frame = 0; frame < 240; ++frame) {
        // Long and short frames alternate in a fixed pattern, so tweens also start and end part of
        // the way through a step.
        engine.Frame(frame % 3 == 0 ? 1.0 / 30 : 1.0 / 60);
        // B stays at local zero under A, so its world position records A's move; with its own
        // rotation and scale that makes nine floats a frame.
        for (const Vec3& v : {b.transform().position(), b.transform().localEulerAngles(), b.transform().localScale()}) {
            values.insert(values.end(), {v.x, v.y, v.z});
        }
    }
    return values;
}

// This test does not use the fixture, so it silences the log, makes its folder and undoes both by
// itself.
TEST(TweenDeterminismTest, TheSameFramesGiveTheSameValues) {
    engine::Log::SetStderr(false);
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("zelvora_tween_run_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "empty.json") << R"({"scene": "Run", "objects": []})";
    const std::vector<float> first = RunScenario(folder / "empty.json");
    const std::vector<float> second = RunScenario(folder / "empty.json");
    std::filesystem::remove_all(folder);
    engine::Log::SetStderr(true);
    ASSERT_EQ(first.size(), second.size());
    // The values are compared exactly, with no tolerance, so even a difference in the last bit of
    // one float fails the test.
    EXPECT_TRUE(first == second);
}

}  // namespace
}  // namespace tween
