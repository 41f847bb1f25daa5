#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

namespace game::fixtures {

// An engine with the game's types, preferences in memory, a private data folder, the
// service stand-ins reset, and every log line captured as "<level> <text>".
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
            lines.push_back(std::string(engine::Log::LevelName(level)) + " " + std::string(text));
        });
        store_ = engine::PreferenceStore::Open(":memory:");
        engine::Prefs::Install(store_.get());
        folder_ = std::filesystem::temp_directory_path() / ("zelvora-services-" + std::to_string(::getpid()));
        wasHeadless_ = engine::Platform::Headless();
        engine::Platform::Configure(true, folder_.string());
        sdk::Ads::Reset();
        sdk::Analytics::SetFailing(false);
        engine::RegisterUiTypes(engine::TypeRegistry::Get());
        RegisterGameTypes(engine::TypeRegistry::Get());
        engine_ = std::make_unique<engine::Engine>();
    }

    void TearDown() override {
        engine_.reset();
        sdk::Ads::Reset();
        sdk::Analytics::SetFailing(false);
        engine::Prefs::Install(nullptr);
        engine::Platform::Configure(wasHeadless_, "");
        std::filesystem::remove_all(folder_);
        engine::Log::RemoveListener(listener_);
        engine::Log::SetStderr(true);
    }

    // Loads a scene from its JSON text; creation hooks up to Awake and OnEnable run now.
    void LoadScene(const std::string& json) {
        std::filesystem::create_directories(folder_);
        const std::filesystem::path path = folder_ / "scene.json";
        std::ofstream(path) << json;
        ASSERT_TRUE(engine_->scenes().LoadFileNow(path.string()));
    }

    // Runs frames of a sixtieth of a second.
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine_->Frame(1.0 / 60.0);
    }

    static engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = engine::FindByPathInLoadedScenes(path);
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }

    std::vector<std::string> lines;
    std::unique_ptr<engine::Engine> engine_;

private:
    std::unique_ptr<engine::PreferenceStore> store_;
    std::filesystem::path folder_;
    int listener_ = 0;
    bool wasHeadless_ = true;
};

}  // namespace game::fixtures
