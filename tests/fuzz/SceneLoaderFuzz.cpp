// Scene files: whatever the bytes, the loader builds a scene or refuses it with SceneLoadError;
// any other escape, crash or sanitizer report is a fault.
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
    // Objects are built in an engine's world; one engine serves every input.
    static fuzzsupport::HeadlessGame game;
    const std::string path = fuzzsupport::WriteTemp("scene.json", fuzzsupport::Text(data, size));
    try {
        engine::SceneLoader::LoadFile(path, "", -1);
    } catch (const engine::SceneLoadError&) {
    }
    return 0;
}
