/*
 * Checks which systems StartSystems gives an engine and in which order they run. A test fills a
 * SystemStartup through Add, Replace or Leave, moves it into StartSystems, then looks at the
 * engine's systems or runs a frame. TraceSystem makes the run order visible by writing to a vector
 * the test owns. The last test starts without the animator system and collects what is logged when
 * an Animator is used anyway.
 */
#include "engine/startup/SystemStartup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// Writes its name into a shared trace in every phase.
class TraceSystem : public EngineSystem {
public:
    // The trace is held by reference and must outlive the system, so the tests declare it before
    // the engine.
    TraceSystem(std::string name, std::vector<std::string>& trace) : name_(std::move(name)), trace_(trace) {}
    void Input() override { trace_.push_back(name_); }
    void Animate(float, float) override { trace_.push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>& trace_;
};

struct SlotOrder {
    const char* name;
    SystemSlot first;   // added to the start-up first
    SystemSlot second;  // added second
    // Two systems leave four entries: both names from Input, then both from Animate. With
    // Animators added first and Tweens second this is second, first, second, first, since Tweens
    // comes earlier in slot order.
    std::vector<std::string> expected;  // the phase order of one frame's input and animate
};
void PrintTo(const SlotOrder& c, std::ostream* out) { *out << c.name; }

class SystemStartupOrderTest : public ::testing::TestWithParam<SlotOrder> {};

TEST_P(SystemStartupOrderTest, PhasesRunInSlotOrderWhateverOrderTheSystemsWereAddedIn) {
    const SlotOrder& c = GetParam();
    std::vector<std::string> trace;
    Engine engine;
    SystemStartup startup;
    startup.Add(c.first, std::make_unique<TraceSystem>("first", trace));
    startup.Add(c.second, std::make_unique<TraceSystem>("second", trace));
    StartSystems(engine, std::move(startup));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(trace, c.expected);
}

// The first three cases pair different slots, where the slot decides; the last puts both systems
// in one slot, where the order of adding does.
INSTANTIATE_TEST_SUITE_P(
    Slots, SystemStartupOrderTest,
    ::testing::Values(
        SlotOrder{"AnimatorsAddedBeforeTweens", SystemSlot::Animators, SystemSlot::Tweens,
                  {"second", "first", "second", "first"}},
        SlotOrder{"TweensAddedBeforeAnimators", SystemSlot::Tweens, SystemSlot::Animators,
                  {"first", "second", "first", "second"}},
        SlotOrder{"ServicesAddedBeforeTheInputFeed", SystemSlot::Services, SystemSlot::InputFeed,
                  {"second", "first", "second", "first"}},
        SlotOrder{"OneSlotKeepsTheOrderOfAdding", SystemSlot::Axes, SystemSlot::Axes,
                  {"first", "second", "first", "second"}}),
    [](const ::testing::TestParamInfo<SlotOrder>& info) { return std::string(info.param.name); });

TEST(SystemStartupTest, TheEngineOwnSystemsStandInSlotOrderAroundTheCallersOnes) {
    std::vector<std::string> trace;
    Engine engine;
    SystemStartup startup;
    // Moving the start-up passes on the pointer, not the system itself, so this reference still
    // names the object found in the engine's list.
    TraceSystem& tweens = startup.Add(SystemSlot::Tweens, std::make_unique<TraceSystem>("tweens", trace));
    StartSystems(engine, std::move(startup));
    const auto& systems = engine.systems();
    // Four systems come from the engine and one from the caller. The assertion ends the test
    // before an index could run past a shorter list.
    ASSERT_EQ(systems.size(), 5u);
    EXPECT_NE(dynamic_cast<EventSystem*>(systems[0].get()), nullptr);
    EXPECT_EQ(systems[1].get(), &tweens);
    EXPECT_NE(dynamic_cast<PhysicsWorld*>(systems[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<AnimatorSystem*>(systems[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<AudioSystem*>(systems[4].get()), nullptr);
}

TEST(SystemStartupTest, ReplaceAndLeaveTakeTheEngineOwnSystemOut) {
    std::vector<std::string> trace;
    Engine engine;
    SystemStartup startup;
    startup.Leave(SystemSlot::Audio);
    // The replacement keeps EventSystem out and takes its place at the front of the list.
    TraceSystem& pointer = startup.Replace(SystemSlot::Pointer, std::make_unique<TraceSystem>("pointer", trace));
    StartSystems(engine, std::move(startup));
    EXPECT_EQ(engine.GetSystem<AudioSystem>(), nullptr);
    EXPECT_EQ(engine.GetSystem<EventSystem>(), nullptr);
    EXPECT_EQ(engine.systems().front().get(), &pointer);
}

// A component whose system was not started reports it and the engine goes on: no system adds
// itself behind the start-up's back, where it would run after every other one.
TEST(SystemStartupTest, AnAnimatorWithoutItsSystemLogsAnErrorAndAddsNoSystem) {
    std::vector<std::string> errors;
    Log::SetStderr(false);
    const int listener = Log::AddListener([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    {
        RegisterCoreTypes(TypeRegistry::Get());
        RegisterAnimTypes(TypeRegistry::Get());
        // The engine lives in an inner block so that it is destroyed while the listener is still
        // attached; errors logged during its shut-down count too.
        Engine engine;
        SystemStartup startup;
        startup.Leave(SystemSlot::Animators);
        StartSystems(engine, std::move(startup));
        const std::string scene = ::testing::TempDir() + "zelvora_startup_" + std::to_string(::getpid()) + ".json";
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the scene is loaded.
        std::ofstream(scene) << R"({"scene": "Startup", "objects": []})";
        ASSERT_TRUE(engine.scenes().LoadFileNow(scene));
        std::remove(scene.c_str());
        GameObject& object = GameObject::Create("Animated");
        object.AddComponent<Animator>();
        engine.Frame(1.0 / 60);
        EXPECT_EQ(engine.GetSystem<AnimatorSystem>(), nullptr);
        // The removal gets a frame of its own, so the single error expected below covers adding,
        // running and destroying the animator.
        Destroy(object);
        engine.Frame(1.0 / 60);
    }
    Log::RemoveListener(listener);
    Log::SetStderr(true);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no animator system is running"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace engine
