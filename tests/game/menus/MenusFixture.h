#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "addons/minigames/MinigamesTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/services/PlayerPrefManager.h"
#include "game/services/VarloAds.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Analytics.h"
#include "support/EngineFixture.h"

namespace game::fixtures {

// An engine with the game's types, preferences in memory, a private data folder, the service
// stand-ins reset, a build table of small stand-in scenes and every log line captured as
// "<level> <text>". Frames are a sixtieth of a second unless a test says otherwise.
class MenusFixture : public testsupport::EngineFixture {
protected:
    MenusFixture() : EngineFixture("menus") {}

    static std::string FixturePath(const std::string& name) {
        return std::string(ZELVORA_TEST_FIXTURES) + "/menus/" + name;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        engine::AndroidBridge::SetFailing(false);
        engine::TypeRegistry& registry = engine::TypeRegistry::Get();
        engine::RegisterUiTypes(registry);
        engine::RegisterAudioTypes(registry);
        minigames::RegisterMinigamesTypes(registry);
        RegisterGameTypes(registry);
        VarloAds::_instance.Reset();
        PlayerPrefManager::_instance.Reset();
        CreateEngine();
        // Every scene the menus load, as an empty stand-in named like the real one.
        const std::string target = FixturePath("target.json");
        engine_->scenes().SetBuildTable({{"First", target, {}},
                                         {"MainMenuoz", target, {}},
                                         {"LevelSelectionoz", target, {"LevelSelection"}},
                                         {"CarSelection", target, {"VehicleSelection"}},
                                         {"GamePlay", target, {}},
                                         {"RewardWheel", target, {}}});
    }

    void AfterEngine() override {
        VarloAds::_instance.Reset();
        PlayerPrefManager::_instance.Reset();
        engine::AndroidBridge::SetFailing(false);
    }

    // Loads a fixture scene of tests/fixtures/menus; Awake and OnEnable run now.
    void Load(const std::string& name) { ASSERT_TRUE(engine_->scenes().LoadFileNow(FixturePath(name))); }

    bool RunUntilLoadPending() {
        return RunUntil([this] { return engine_->scenes().LoadPending(); });
    }
};

}  // namespace game::fixtures
