#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "addons/vehicle/CarController.h"
#include "addons/vehicle/VehicleTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/startup/SystemStartup.h"
#include "engine/physics/PhysicsTypes.h"

namespace {

using nlohmann::json;

constexpr double kFixedStep = 0.02;

void RegisterPhysicsBenchTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    engine::RegisterCoreTypes(registry);
    engine::RegisterPhysicsTypes(registry);
    vehicle::RegisterVehicleTypes(registry);
}

json Box(const std::string& name, json position, json size) {
    return {{"name", name}, {"position", position}, {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", size}}}}}}};
}

// A 1,200 kg car like the game's, its wheels hanging 0.35 m above its origin.
json Car(const std::string& name, float x, float z) {
    json wheels = json::array();
    json children = {{{"name", "Body"}, {"position", {0, 0.6, 0}},
                      {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {1.8, 0.6, 4.2}}}}}}}}};
    const char* corners[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const float at[4][2] = {{-0.8f, 1.3f}, {0.8f, 1.3f}, {-0.8f, -1.3f}, {0.8f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        wheels.push_back("/" + name + "/" + corners[i]);
        children.push_back({{"name", corners[i]}, {"position", {at[i][0], 0.35, at[i][1]}}});
    }
    return {{"name", name},
            {"position", {x, 0.25, z}},
            {"components",
             {{{"type", "Rigidbody"}, {"fields", {{"mass", 1200}, {"centerOfMass", {0, 0.3, 0}}}}},
              {{"type", "CarController"}, {"fields", {{"wheels", wheels}, {"driveInput", true}}}}}},
            {"children", children}};
}

std::string WriteScene(const json& objects, const std::string& name) {
    const std::string path = "/tmp/zelvora_bench_" + name + ".json";
    std::ofstream(path) << json{{"scene", name}, {"objects", objects}}.dump();
    return path;
}

// 40 cars in lanes 10 m apart between 2,000 static posts (50 columns by 40 rows), on one ground.
std::string TrafficScene() {
    json objects = json::array();
    objects.push_back(Box("Ground", {250, -0.5, 200}, {1000, 1, 1000}));
    for (int column = 0; column < 50; ++column) {
        for (int row = 0; row < 40; ++row) {
            objects.push_back(Box("Post" + std::to_string(column) + "_" + std::to_string(row),
                                  {column * 10.0 + 5.0, 0.5, row * 10.0}, {1, 1, 1}));
        }
    }
    for (int lane = 0; lane < 40; ++lane) objects.push_back(Car("Car" + std::to_string(lane), lane * 10.0f, 200));
    return WriteScene(objects, "traffic");
}

// One car at the start of a straight road 6 km long.
std::string RoadScene() {
    json objects = json::array();
    objects.push_back(Box("Road", {0, -0.5, 2900}, {40, 1, 6000}));
    objects.push_back(Car("Car", 0, 0));
    return WriteScene(objects, "road");
}

void SetAllInputs(float throttle, float brake) {
    for (vehicle::CarController* car : engine::FindObjectsOfType<vehicle::CarController>()) car->SetInputOverride(throttle, brake, 0);
}

// One fixed step (a frame of exactly 0.02 s: the cars' FixedUpdate, the physics step, the
// contacts, and the wheel visuals) of 40 driven cars among 2,000 static colliders. Goal: < 1 ms
// on one core. The cars drive forwards and backwards in turns of 5 s so they stay among the
// posts however long the benchmark runs.
void BM_PhysicsStep40Vehicles2000Static(benchmark::State& state) {
    engine::Log::SetStderr(false);
    RegisterPhysicsBenchTypes();
    const std::string path = TrafficScene();
    engine::Engine engine;
    engine::StartSystems(engine);
    engine.scenes().LoadFileNow(path);
    for (int i = 0; i < 50; ++i) engine.Frame(kFixedStep);  // settle on the springs
    long step = 0;
    for (auto _ : state) {
        if (step % 250 == 0) SetAllInputs((step / 250) % 2 == 0 ? 1.0f : 0.0f, (step / 250) % 2 == 0 ? 0.0f : 1.0f);
        engine.Frame(kFixedStep);
        ++step;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep40Vehicles2000Static)->Unit(benchmark::kMicrosecond);

// A car driven straight on full gas for 60 s of game time, headless at dt 1/60 (3,600 frames).
// The "x_realtime" counter is game time over the time taken. Goal: >= 500.
void BM_DriveStraightSixtySeconds(benchmark::State& state) {
    engine::Log::SetStderr(false);
    RegisterPhysicsBenchTypes();
    const std::string path = RoadScene();
    constexpr int kFrames = 3600;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<engine::Engine>();
        engine::StartSystems(*engine);
        engine->scenes().LoadFileNow(path);
        SetAllInputs(1, 0);
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) engine->Frame(1.0 / 60.0);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["x_realtime"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DriveStraightSixtySeconds)->Unit(benchmark::kMillisecond);

}  // namespace
