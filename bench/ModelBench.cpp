// Reading the models from their .glb bytes, as the first scene that names them does (later
// scenes take them from the cache). Goal: the five garage cars and the world's vehicles read in
// well under the scene-load budget of 300 ms, together.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Model.h"

namespace {

std::vector<unsigned char> Bytes(const std::string& relative) {
    std::ifstream in(std::string(ZELVORA_SOURCE_ASSETS) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ReadVehicleModels(benchmark::State& state) {
    std::vector<std::vector<unsigned char>> files;
    for (const char* name : {"cars/Hatchback", "cars/Saloon", "cars/Coupe", "cars/Offroader", "cars/Pickup",
                             "vehicles/Truck", "vehicles/Helicopter", "vehicles/TrafficCar", "vehicles/Bus"}) {
        files.push_back(Bytes(std::string("models/") + name + ".glb"));
    }
    std::size_t triangles = 0;
    for (auto _ : state) {
        triangles = 0;
        for (const auto& bytes : files) {
            auto model = engine::Model::FromBytes(bytes);
            for (const auto& node : model->nodes()) triangles += node.mesh ? node.mesh->triangleCount() : 0;
        }
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_ReadVehicleModels)->Unit(benchmark::kMillisecond);

}  // namespace
