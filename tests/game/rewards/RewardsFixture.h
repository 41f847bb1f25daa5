#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/ExchangeCoins.h"
#include "game/rewards/GetFreeTurn.h"
#include "game/services/PlayerPrefManager.h"
#include "game/services/RewardedVideo.h"
#include "game/services/VarloAds.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Analytics.h"

namespace game::fixtures {

// An engine with the game's types, preferences in memory (or in a file a test names), the
// service stand-ins reset, a fixed random seed and every log line captured as
// "<level> <text>". Frames are a sixtieth of a second unless a test says otherwise.
class RewardsFixture : public ::testing::Test {
protected:
    static std::string FixturePath(const std::string& name) {
        return std::string(ZELVORA_TEST_FIXTURES) + "/rewards/" + name;
    }

    void SetUp() override {
        engine::Log::SetStderr(false);
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
            lines.push_back(std::string(engine::Log::LevelName(level)) + " " + std::string(text));
        });
        OpenStore(":memory:");
        folder_ = std::filesystem::temp_directory_path() / ("zelvora-rewards-" + std::to_string(::getpid()));
        wasHeadless_ = engine::Platform::Headless();
        engine::Platform::Configure(true, folder_.string());
        sdk::Ads::Reset();
        sdk::Analytics::SetFailing(false);
        engine::Random::Seed(7);
        engine::TypeRegistry& registry = engine::TypeRegistry::Get();
        engine::RegisterUiTypes(registry);
        engine::RegisterAudioTypes(registry);
        RegisterGameTypes(registry);
        ResetClassState();
        engine_ = std::make_unique<engine::Engine>();
        const std::string target = FixturePath("target.json");
        engine_->scenes().SetBuildTable({{"First", target, {}}, {"MainMenuoz", target, {}}});
    }

    void TearDown() override {
        engine::Time::SetTimeScale(1);
        engine_.reset();
        ResetClassState();
        sdk::Ads::Reset();
        engine::Prefs::Install(nullptr);
        store_.reset();
        engine::Platform::Configure(wasHeadless_, "");
        std::filesystem::remove_all(folder_);
        engine::Log::RemoveListener(listener_);
        engine::Log::SetStderr(true);
    }

    static void ResetClassState() {
        VarloAds::_instance.Reset();
        PlayerPrefManager::_instance.Reset();
        Coins_manager::instance.Reset();
        Coins_manager::MiniGamesIndex = -1;
        ExchangeCoins::IsExchangeCoins = false;
        GetFreeTurn::IsGetFreeTurn = false;
        RewardedVideo::RewardNo = 0;
    }

    // Installs a preference store opened from `path` (":memory:" for none on disk).
    void OpenStore(const std::string& path) {
        engine::Prefs::Install(nullptr);
        store_ = engine::PreferenceStore::Open(path);
        engine::Prefs::Install(store_.get());
    }

    // Loads a fixture scene of tests/fixtures/rewards; Awake and OnEnable run now.
    void Load(const std::string& name) { ASSERT_TRUE(engine_->scenes().LoadFileNow(FixturePath(name))); }

    // Runs frames of `dt` seconds.
    void RunFrames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) engine_->Frame(dt);
    }
    // Runs whole frames until `seconds` more of unscaled time have passed.
    void RunSeconds(double seconds, double dt = 1.0 / 60.0) {
        const double end = engine_->time().unscaledTime + seconds - 1e-9;
        while (engine_->time().unscaledTime < end) engine_->Frame(dt);
    }

    static engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = engine::FindByPathInLoadedScenes(path);
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }

    template <class T>
    static T& Component(const std::string& path) {
        T* component = Object(path).GetComponent<T>();
        if (!component) throw std::runtime_error("no component on " + path);
        return *component;
    }

    // Calls a registered method by name, as a bound button would: failures are logged.
    static void Call(engine::Component& component, const char* method, engine::Json arg = nullptr) {
        const engine::MethodInfo* info = component.Type().FindMethod(method);
        ASSERT_NE(info, nullptr) << method;
        engine::Engine::Guard(&component, method, [&] {
            engine::RuntimeLoadContext context;
            info->call(component, arg, context);
        });
    }

    // Lines that start with `prefix`, in order.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        }
        return found;
    }
    long Count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
    bool Logged(const std::string& line) const { return Count(line) > 0; }

    std::vector<std::string> lines;
    std::unique_ptr<engine::Engine> engine_;

private:
    std::unique_ptr<engine::PreferenceStore> store_;
    std::filesystem::path folder_;
    int listener_ = 0;
    bool wasHeadless_ = true;
};

}  // namespace game::fixtures
