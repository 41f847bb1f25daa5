#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"

namespace {

// A component whose Update does nothing: what is measured is the engine's dispatch.
class EmptyUpdate : public engine::Behaviour {
public:
    int counter = 0;
    void Update() override { benchmark::DoNotOptimize(counter); }
    static void Describe(engine::TypeBuilder<EmptyUpdate>& t) { t.field("counter", &EmptyUpdate::counter); }
};

void RegisterBenchTypes() { engine::TypeRegistry::Get().Register<EmptyUpdate>("BenchEmptyUpdate"); }

nlohmann::json SceneOf(int objects, bool withComponents) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < objects; ++i) {
        nlohmann::json object = {{"name", "Object" + std::to_string(i)},
                                 {"position", {i * 0.5, 0.0, -i * 0.25}},
                                 {"euler", {0.0, i % 360, 0.0}}};
        if (withComponents) {
            object["components"] = nlohmann::json::array({{{"type", "BenchEmptyUpdate"}, {"fields", {{"counter", i}}}}});
        }
        list.push_back(object);
    }
    return {{"scene", "Bench"}, {"objects", list}};
}

std::string WriteScene(const nlohmann::json& scene, const std::string& name) {
    std::string path = "/tmp/zelvora_bench_" + name + ".json";
    std::ofstream(path) << scene.dump();
    return path;
}

// Per-frame cost of 10,000 enabled components with an empty Update (items = calls).
void BM_UpdateDispatch10k(benchmark::State& state) {
    engine::Log::SetStderr(false);
    RegisterBenchTypes();
    engine::Engine engine;
    engine.scenes().LoadFileNow(WriteScene(SceneOf(10000, true), "dispatch"));
    engine.Frame(1.0 / 60);  // runs every Start
    for (auto _ : state) engine.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_UpdateDispatch10k)->Unit(benchmark::kMicrosecond);

// Loading a 5,000-object scene file (parse, build, resolve, creation hooks).
void BM_LoadScene5k(benchmark::State& state) {
    engine::Log::SetStderr(false);
    RegisterBenchTypes();
    std::string path = WriteScene(SceneOf(5000, true), "load");
    engine::Engine engine;
    for (auto _ : state) {
        bool loaded = engine.scenes().LoadFileNow(path);
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadScene5k)->Unit(benchmark::kMillisecond);

// `chains` towers of objects as deep as a scene may nest, a component on every object.
nlohmann::json NestedSceneOf(int chains) {
    const int depth = engine::SceneLoader::kMaxObjectDepth;
    nlohmann::json list = nlohmann::json::array();
    for (int c = 0; c < chains; ++c) {
        const std::string root = "/Tower" + std::to_string(c);
        nlohmann::json object;
        for (int level = depth - 1; level >= 0; --level) {
            nlohmann::json above = {{"name", level == 0 ? root.substr(1) : "Level" + std::to_string(level)},
                                    {"components", nlohmann::json::array({{{"type", "BenchEmptyUpdate"}}})}};
            if (!object.is_null()) above["children"] = nlohmann::json::array({std::move(object)});
            object = std::move(above);
        }
        list.push_back(std::move(object));
    }
    return {{"scene", "Bench"}, {"objects", list}};
}

// Loading towers of the deepest allowed nesting (items = objects): the time per object stays
// the same as the towers multiply, and a deep object costs no more than a shallow one.
void BM_LoadNestedScene(benchmark::State& state) {
    engine::Log::SetStderr(false);
    RegisterBenchTypes();
    const int chains = static_cast<int>(state.range(0));
    std::string path = WriteScene(NestedSceneOf(chains), "nested" + std::to_string(chains));
    engine::Engine engine;
    for (auto _ : state) {
        bool loaded = engine.scenes().LoadFileNow(path);
        benchmark::DoNotOptimize(loaded);
    }
    state.SetItemsProcessed(state.iterations() * chains * engine::SceneLoader::kMaxObjectDepth);
}
BENCHMARK(BM_LoadNestedScene)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// A headless frame of an empty scene: the engine's fixed overhead per frame.
void BM_EmptyFrame(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Engine engine;
    engine.scenes().LoadFileNow(WriteScene(SceneOf(0, false), "empty"));
    for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kNanosecond);

}  // namespace
