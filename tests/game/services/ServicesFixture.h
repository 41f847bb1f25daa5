#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "addons/minigames/MinigamesTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/services/PlayerPrefManager.h"
#include "game/services/VarloAds.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Analytics.h"
#include "support/EngineFixture.h"

namespace game::fixtures {

// An engine with the game's types, preferences in memory, a private data folder, the
// service stand-ins reset, and every log line captured as "<level> <text>".
class ServicesFixture : public testsupport::EngineFixture {
protected:
    ServicesFixture() : EngineFixture("services") {}

    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterUiTypes(engine::TypeRegistry::Get());
        minigames::RegisterMinigamesTypes(engine::TypeRegistry::Get());
        RegisterGameTypes(engine::TypeRegistry::Get());
        CreateEngine();
    }

    // Loads a scene from its JSON text; creation hooks up to Awake and OnEnable run now.
    void LoadScene(const std::string& json) {
        std::filesystem::create_directories(DataFolder());
        const std::filesystem::path path = DataFolder() / "scene.json";
        std::ofstream(path) << json;
        ASSERT_TRUE(engine_->scenes().LoadFileNow(path.string()));
    }
};

}  // namespace game::fixtures
