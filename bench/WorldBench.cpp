// The gameplay world as the player meets it: the real GamePlay scene with every type the game
// registers, physics, animators, tweens, audio (silent) and events. Goals: level 1 runs at least
// 200x faster than real time on one core, the scene loads in under 300 ms, and the process peaks
// below 200 MB (peak_rss_MB, from getrusage).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AllTypes.h"
#include "app/GameSystems.h"
#include "addons/minimap/MinimapTypes.h"
#include "addons/touchaxes/TouchAxesTypes.h"
#include "addons/vehicle/ControlInputs.h"
#include "addons/vehicle/VehicleTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderTypes.h"
#include "engine/startup/SystemStartup.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string Assets() { return ZELVORA_SOURCE_ASSETS; }

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// One engine with the gameplay world's systems, preferences in memory and a played garage.
class World {
public:
    World() {
        engine::Log::SetStderr(false);
        store_ = engine::PreferenceStore::Open(":memory:");
        engine::Prefs::Install(store_.get());
        engine::Platform::Configure(true, (std::filesystem::temp_directory_path() /
                                           ("zelvora-worldbench-" + std::to_string(::getpid()))).string());
        engine::Assets::SetRoot(Assets());
        engine::TypeRegistry& registry = engine::TypeRegistry::Get();
        app::RegisterAllTypes(registry);
        vehicle::ControlInputs::Reset();
        engine_ = std::make_unique<engine::Engine>(engine::Engine::Options{true});
        engine::SystemStartup startup;
        app::AddGameSystems(startup, *engine_);
        engine::StartSystems(*engine_, std::move(startup));
        engine::Prefs::SetInt("CurrentCar", 2);
        engine::Prefs::SetInt("LevelLock", 1);
    }
    ~World() {
        engine_.reset();
        vehicle::ControlInputs::Reset();
        engine::Prefs::Install(nullptr);
        engine::Log::SetStderr(true);
    }

    bool Load(int level) {
        engine::Prefs::SetInt("CurrentLevel", level);
        return engine_->scenes().LoadFileNow(Assets() + "/scenes/GamePlay.json");
    }

    // Level 1 staged and started, the gas held down: traffic, physics and the HUD all run.
    bool StartLevelOne() {
        if (!Load(1)) return false;
        for (int i = 0; i < 60; ++i) engine_->Frame(kFrame);
        engine::GameObject* start = engine::FindByPathInLoadedScenes("/Canvas/StoryPanel/Start");
        engine::Button* button = start ? start->GetComponent<engine::Button>() : nullptr;
        if (!button) return false;
        button->Press();
        engine_->Frame(kFrame);
        return true;
    }

    void Frame() {
        vehicle::ControlInputs::Set("Gas", 0.4f);
        engine_->Frame(kFrame);
    }

private:
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<engine::Engine> engine_;
};

// One 1/60 s frame of level 1; "x_real_time" is simulated seconds per wall-clock second.
void BM_WorldLevel1Frame(benchmark::State& state) {
    World world;
    if (!world.StartLevelOne()) {
        state.SkipWithError("level 1 could not be started");
        return;
    }
    for (auto _ : state) world.Frame();
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrame,
                                                       benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = PeakMegabytes();
}
BENCHMARK(BM_WorldLevel1Frame)->Unit(benchmark::kMicrosecond);

// Loading the gameplay scene for level 1 (parse, build, meshes, colliders, staging hooks).
void BM_WorldSceneLoad(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        if (!world.Load(1)) {
            state.SkipWithError("the gameplay scene did not load");
            return;
        }
    }
    state.counters["peak_rss_MB"] = PeakMegabytes();
}
BENCHMARK(BM_WorldSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
