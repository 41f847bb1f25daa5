// The gameplay world as the player meets it: the real GamePlay scene with every type the game
// registers, physics, animators, tweens, audio (silent) and events. Goals: level 1 runs at least
// 200x faster than real time on one core, at most twice what bare Bullet takes for the same
// bodies; the scene loads in under 300 ms; each benchmark peaks below 200 MB (peak_rss_MB); the level drawn
// offscreen (the driver's memory in it) below 250 MB and, the goal, 200 MB.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "app/GameSystems.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "addons/minimap/MinimapTypes.h"
#include "addons/touchaxes/TouchAxesTypes.h"
#include "addons/vehicle/CarController.h"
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
#include "engine/physics/BareBulletWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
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

// A benchmark's own peak resident memory: the kernel's high-water mark is reset to what the
// process holds when the benchmark starts (after handing freed heap back), so one benchmark's
// peak is not the largest of all that ran before it in the same process.
class OwnPeak {
public:
    OwnPeak() {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
    }
    // Megabytes at the highest since construction (VmHWM, kilobytes in /proc/self/status).
    static double Megabytes() {
        std::ifstream status("/proc/self/status");
        std::string word;
        while (status >> word) {
            if (word == "VmHWM:") {
                double kilobytes = 0;
                status >> kilobytes;
                return kilobytes / 1024.0;
            }
        }
        return 0;
    }
};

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

    // Draws every frame from now on, offscreen at the window's default size.
    engine::RenderSystem& Draw() { return engine_->AddSystem(engine::RenderSystem::CreateOffscreen(1280, 720)); }

private:
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<engine::Engine> engine_;
};

constexpr int kPlayedFrames = 600;  // 10 s of level 1 from its start

// Ten seconds of level 1 from the moment it starts, staged afresh for every repetition, so each
// one plays the same stretch (traffic, driving, the HUD) instead of later and later parts of a
// level that quietens down. "x_real_time" is simulated seconds per wall-clock second.
void BM_WorldLevel1Frame(benchmark::State& state) {
    OwnPeak peak;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        const bool started = world->StartLevelOne();
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("level 1 could not be started");
            return;
        }
        for (int i = 0; i < kPlayedFrames; ++i) world->Frame();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPlayedFrames * kFrame,
                                                       benchmark::Counter::kIsRate);
    state.counters["frame_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPlayedFrames,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_rss_MB"] = OwnPeak::Megabytes();
}
BENCHMARK(BM_WorldLevel1Frame)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// Level 1's solid scenery for bare Bullet: every static box with its world pose and size, the
// terrain and other static meshes as world-sized triangles, and where the player's car stands.
struct BareScenery {
    std::vector<engine::BareBulletWorld::Box> boxes;
    std::vector<engine::BareBulletWorld::TriangleMesh> meshes;
    engine::Vec3 carPosition{0, 0, 0};
    engine::Quat carRotation{1, 0, 0, 0};
};

BareScenery TakeScenery() {
    BareScenery scenery;
    for (engine::BoxCollider* box : engine::FindObjectsOfType<engine::BoxCollider>()) {
        if (box->isTrigger || box->attachedRigidbody()) continue;
        const engine::Transform& t = box->transform();
        scenery.boxes.push_back({t.TransformPoint(box->center), t.rotation(), glm::abs(box->size * t.lossyScale()) * 0.5f});
    }
    for (engine::MeshCollider* collider : engine::FindObjectsOfType<engine::MeshCollider>()) {
        if (collider->isTrigger || collider->attachedRigidbody() || collider->convex) continue;
        const engine::MeshFilter* filter = collider->gameObject().GetComponent<engine::MeshFilter>();
        const std::shared_ptr<engine::Mesh> source = collider->mesh ? collider->mesh : (filter ? filter->mesh : nullptr);
        if (!source) continue;
        const engine::Transform& t = collider->transform();
        engine::BareBulletWorld::TriangleMesh mesh;
        mesh.position = t.position();
        mesh.rotation = t.rotation();
        const engine::Vec3 scale = t.lossyScale();
        for (std::size_t i = 0; i + 2 < source->indices.size(); i += 3) {
            for (std::size_t k = 0; k < 3; ++k) mesh.corners.push_back(source->positions[source->indices[i + k]] * scale);
        }
        scenery.meshes.push_back(std::move(mesh));
    }
    for (engine::Rigidbody* body : engine::FindObjectsOfType<engine::Rigidbody>()) {
        if (body->isKinematic() || !body->gameObject().GetComponent<vehicle::CarController>()) continue;
        scenery.carPosition = body->transform().position() + engine::Vec3(0, 0.3f, 0);
        scenery.carRotation = body->transform().rotation();
        break;
    }
    return scenery;
}

// The same ten seconds as BM_WorldLevel1Frame in bare Bullet; "boxes" and "meshes" say what was
// taken from the level. Level 1 in the game over this, per simulated second, should be <= 2.
void BM_WorldLevel1BareBullet(benchmark::State& state) {
    BareScenery scenery;
    {
        World world;
        if (!world.StartLevelOne()) {
            state.SkipWithError("level 1 could not be started");
            return;
        }
        scenery = TakeScenery();
    }
    constexpr int kSteps = static_cast<int>(kPlayedFrames * kFrame / 0.02 + 0.5);
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<engine::BareBulletWorld>(scenery.boxes, scenery.meshes, scenery.carPosition,
                                                              scenery.carRotation);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) bare->Step();
        state.PauseTiming();
        bare.reset();
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPlayedFrames * kFrame,
                                                       benchmark::Counter::kIsRate);
    state.counters["boxes"] = static_cast<double>(scenery.boxes.size());
    state.counters["meshes"] = static_cast<double>(scenery.meshes.size());
}
BENCHMARK(BM_WorldLevel1BareBullet)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// Ten seconds of level 1 drawn as in a window, low (0) or high (1) quality: the peak resident
// memory of a played level with the driver's share (Mesa's llvmpipe here) in it, and how many
// text labels hold a texture at the end (the HUD's clock and bars change every frame).
void BM_WorldLevel1Drawn(benchmark::State& state) {
    engine::RenderQuality::Set(state.range(0) ? engine::RenderQuality::Level::High : engine::RenderQuality::Level::Low,
                               engine::RenderQuality::kMaxScale);
    OwnPeak peak;
    int labels = 0;
    for (auto _ : state) {
        World world;
        engine::RenderSystem* render = nullptr;
        try {
            render = &world.Draw();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        if (!world.StartLevelOne()) {
            state.SkipWithError("level 1 could not be started");
            return;
        }
        for (int i = 0; i < kPlayedFrames; ++i) world.Frame();
        labels = render->textLabelCount();
    }
    state.counters["peak_rss_MB"] = OwnPeak::Megabytes();
    state.counters["text_labels"] = labels;
    engine::RenderQuality::Set(engine::RenderQuality::Level::High, engine::RenderQuality::kMaxScale);
}
BENCHMARK(BM_WorldLevel1Drawn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Loading the gameplay scene for level 1 (parse, build, meshes, colliders, staging hooks).
void BM_WorldSceneLoad(benchmark::State& state) {
    OwnPeak peak;
    World world;
    for (auto _ : state) {
        if (!world.Load(1)) {
            state.SkipWithError("the gameplay scene did not load");
            return;
        }
    }
    state.counters["peak_rss_MB"] = OwnPeak::Megabytes();
}
BENCHMARK(BM_WorldSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
