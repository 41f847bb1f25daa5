// Prefab files: a fixed scene places one instance of the fuzzed prefab beside a plain object;
// the load builds the scene or refuses it with SceneLoadError.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::StartOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::HeadlessGame game;
    const std::string prefab = fuzzsupport::WriteTemp("prefab.json", fuzzsupport::Text(data, size));
    const engine::Json scene = {
        {"objects", {{{"prefab", prefab}, {"name", "Placed"}, {"position", {1, 2, 3}}}, {{"name", "Beside"}}}}};
    try {
        engine::SceneLoader::LoadJson(scene, "fuzz-scene.json", "", -1);
    } catch (const engine::SceneLoadError&) {
    }
    return 0;
}
