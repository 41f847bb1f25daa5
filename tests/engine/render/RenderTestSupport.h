#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/startup/SystemStartup.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"

namespace engine::rendertest {

inline std::string Fixture(const std::string& name) { return std::string(ZELVORA_TEST_FIXTURES) + "/render/" + name; }

// Starts `engine` with the core, UI and render types and an event system, and no sound.
inline void StartRenderEngine(Engine& engine) {
    RegisterCoreTypes(TypeRegistry::Get());
    RegisterUiTypes(TypeRegistry::Get());
    RegisterRenderTypes(TypeRegistry::Get());
    Material::ClearCache();
    Texture::ClearCache();
    SystemStartup startup;
    startup.Leave(SystemSlot::Audio);  // silent: a sound device costs about 50 ms an engine
    StartSystems(engine, std::move(startup));
}

// An engine with the core, UI and render types and an event system.
class RenderTest : public ::testing::Test {
public:
    RenderTest() {
        Log::SetStderr(false);
        StartRenderEngine(engine);
    }
    ~RenderTest() override { Log::SetStderr(true); }

    Engine engine;
};

}  // namespace engine::rendertest
