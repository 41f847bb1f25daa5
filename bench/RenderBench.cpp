// The renderer on the busiest scene we have until the gameplay world lands: a town of 1600
// static blocks and road strips, 120 moving cars, rain, a sky and a HUD canvas, drawn offscreen
// at 1280x720. Render submission (our side) is the figure to keep under 1 ms; the draw calls
// per frame must stay at or under 250. The scene file stays in the temporary folder
// (zelvora_render_bench/busy.json), so `zelvora --headless --scene <it> --bench-frames N` can
// time it through the game's own loop too.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/startup/SystemStartup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"

namespace {

using Json = nlohmann::json;

Json Renderer(const char* mesh, Json material, bool isStatic) {
    return Json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", mesh}}}},
                        {{"type", "MeshRenderer"}, {"fields", {{"isStatic", isStatic}, {"materials", Json::array({material})}}}}});
}

// Writes the busy scene and returns its path.
std::string BusyScene() {
    Json objects = Json::array();
    objects.push_back({{"name", "Settings"},
                       {"components", Json::array({{{"type", "RenderSettings"},
                                                    {"fields", {{"skybox", {{"shader", "Skybox"}}}, {"fog", true}}}}})}});
    objects.push_back({{"name", "Sun"}, {"euler", {50, -30, 0}},
                       {"components", Json::array({{{"type", "Light"}, {"fields", {{"type", "Directional"}}}}})}});
    objects.push_back({{"name", "Camera"}, {"position", {0, 12, -60}}, {"euler", {12, 0, 0}},
                       {"components", Json::array({{{"type", "Camera"}, {"fields", {{"farClipPlane", 600}}}}})}});
    objects.push_back({{"name", "Ground"}, {"scale", {40, 1, 40}}, {"components", Renderer("Plane", {{"color", {0.4, 0.55, 0.35}}}, true)}});
    const Json palette[] = {{{"color", {0.8, 0.3, 0.2}}}, {{"color", {0.7, 0.7, 0.65}}}, {{"color", {0.3, 0.4, 0.7}}}};
    for (int x = 0; x < 40; ++x) {
        for (int z = 0; z < 40; ++z) {
            float height = 2.0f + static_cast<float>((x * 7 + z * 13) % 9);
            objects.push_back({{"name", "Block"},
                               {"position", {(x - 20) * 9.0, height / 2, (z - 20) * 9.0}},
                               {"scale", {5, height, 5}},
                               {"components", Renderer("Box", palette[(x + z) % 3], true)}});
        }
    }
    for (int i = 0; i < 10; ++i) {
        Json points = Json::array();
        for (int k = 0; k <= 40; ++k) points.push_back({(i - 5) * 36.0 + 4.5, 0.02, (k - 20) * 9.0});
        objects.push_back({{"name", "Road"},
                           {"components", Json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", nullptr}}}},
                                                       {{"type", "MeshRenderer"},
                                                        {"fields", {{"isStatic", true},
                                                                    {"materials", Json::array({{{"color", {0.2, 0.2, 0.22}}}})}}}}})},
                           {"strip", points}});
    }
    // Traffic cars share one material file, as the scenes' cars do.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "zelvora_render_bench";
    std::filesystem::create_directories(folder);
    const std::string carMaterial = (folder / "car.json").string();
    std::ofstream(carMaterial) << Json{{"color", {0.9, 0.8, 0.1}}}.dump();
    for (int i = 0; i < 120; ++i) {
        objects.push_back({{"name", "Car"},
                           {"position", {((i % 12) - 6) * 9.0 + 4.5, 0.7, ((i / 12) - 5) * 9.0}},
                           {"scale", {1.8, 1.2, 4}},
                           {"components", Renderer("Box", carMaterial, false)}});
    }
    objects.push_back({{"name", "Rain"}, {"position", {0, 20, -30}}, {"euler", {90, 0, 0}},
                       {"components", Json::array({{{"type", "ParticleSystem"},
                                                    {"fields", {{"shape", "Box"}, {"boxSize", {60, 60, 0}}, {"startSpeed", 20},
                                                                {"emissionRate", 400}, {"startLifetime", 1.2}, {"startSize", 0.08},
                                                                {"endSize", 0.08}}}}})}});
    Json hud = Json::array();
    for (int i = 0; i < 30; ++i) {
        hud.push_back({{"name", "Button"},
                       {"components", Json::array({{{"type", "RectTransform"},
                                                    {"fields", {{"sizeDelta", {90, 90}}, {"anchoredPosition", {-580 + (i % 10) * 120, -300 + (i / 10) * 110}}}}},
                                                   {{"type", "Image"}, {"fields", {{"color", {1, 1, 1, 0.6}}}}}})}});
    }
    hud.push_back({{"name", "Timer"},
                   {"components", Json::array({{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {300, 60}}, {"anchoredPosition", {0, 320}}}}},
                                               {{"type", "Text"}, {"fields", {{"text", "3:20"}, {"fontSize", 40}, {"alignment", "MiddleCenter"}}}}})}});
    objects.push_back({{"name", "Canvas"},
                       {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Canvas"}}})},
                       {"children", hud}});
    // Road strips are generated meshes: each names a mesh file of its own.
    int roads = 0;
    for (Json& object : objects) {
        if (!object.contains("strip")) continue;
        std::string file = (folder / ("road" + std::to_string(roads++) + ".json")).string();
        std::ofstream(file) << Json{{"strip", {{"points", object["strip"]}, {"width", 7}}}}.dump();
        object["components"][0]["fields"]["mesh"] = file;
        object.erase("strip");
    }
    std::string path = (folder / "busy.json").string();
    std::ofstream(path) << Json{{"scene", "RenderBench"}, {"objects", objects}}.dump();
    return path;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(index, 1, values.size()) - 1];
}

// Draws the busy scene frame after frame. Counters, in ms per frame: the median and 99th
// percentile of the whole frame, of simulation (everything but drawing), of render submission
// (our side) and of the driver (inside its calls, finishing); then draw calls and triangles.
void RenderBusyScene(benchmark::State& state, bool batching) {
    engine::Log::SetStderr(false);
    engine::RegisterCoreTypes(engine::TypeRegistry::Get());
    engine::RegisterUiTypes(engine::TypeRegistry::Get());
    engine::RegisterRenderTypes(engine::TypeRegistry::Get());
    engine::Engine engine;
    engine::StartSystems(engine);
    if (!engine.scenes().LoadFileNow(BusyScene())) {
        state.SkipWithError("the busy scene does not load");
        return;
    }
    engine::RenderSystem* render = nullptr;
    try {
        render = &engine.AddSystem(engine::RenderSystem::CreateOffscreen(1280, 720));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    render->SetMeasureDriver(true);
    render->SetBatching(batching);
    engine.Frame(1.0 / 60);
    std::vector<double> frame, simulation, submit, driver;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine.Frame(1.0 / 60);
        double total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const auto& t = render->lastFrame();
        frame.push_back(total);
        submit.push_back(t.submitSeconds * 1000);
        driver.push_back(t.driverSeconds * 1000);
        simulation.push_back(std::max(0.0, total - (t.submitSeconds + t.driverSeconds) * 1000));
    }
    state.counters["frame_ms_p50"] = Percentile(frame, 0.5);
    state.counters["frame_ms_p99"] = Percentile(frame, 0.99);
    state.counters["sim_ms_p50"] = Percentile(simulation, 0.5);
    state.counters["submit_ms_p50"] = Percentile(submit, 0.5);
    state.counters["submit_ms_p99"] = Percentile(submit, 0.99);
    state.counters["driver_ms_p50"] = Percentile(driver, 0.5);
    state.counters["driver_ms_p99"] = Percentile(driver, 0.99);
    state.counters["draw_calls"] = render->lastFrame().drawCalls;
    state.counters["triangles"] = static_cast<double>(render->lastFrame().triangles);
    if (batching && render->lastFrame().drawCalls > 250) state.SkipWithError("more than 250 draw calls a frame");
    engine::Log::SetStderr(true);
}

void BM_RenderBusyScene(benchmark::State& state) { RenderBusyScene(state, true); }
BENCHMARK(BM_RenderBusyScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same scene with one draw per renderer: what merging and instancing save.
void BM_RenderBusySceneUnbatched(benchmark::State& state) { RenderBusyScene(state, false); }
BENCHMARK(BM_RenderBusySceneUnbatched)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
