#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addons/tween/TweenSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/core/Manager.h"
#include "game/services/PlayerPrefManager.h"
#include "game/services/VarloAds.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Analytics.h"

namespace game::fixtures {

// Sets the TZ zone for the life of the object and puts the old one back afterwards.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (old_) ::setenv("TZ", old_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<std::string> old_;
};

// An engine with the game's types, a tween system, preferences in memory, fresh material and
// texture caches, cleared garage flags, a build table of stand-in scenes and every log line
// captured as "<level> <text>". Frames are a sixtieth of a second.
class GarageFixture : public ::testing::Test {
protected:
    static std::string FixturePath(const std::string& name) {
        return std::string(ZELVORA_TEST_FIXTURES) + "/garage/" + name;
    }

    void SetUp() override {
        engine::Log::SetStderr(false);
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
            lines.push_back(std::string(engine::Log::LevelName(level)) + " " + std::string(text));
        });
        store_ = engine::PreferenceStore::Open(":memory:");
        engine::Prefs::Install(store_.get());
        engine::Material::ClearCache();
        engine::Texture::ClearCache();
        engine::Input::Reset();
        sdk::Ads::Reset();
        sdk::Analytics::SetFailing(false);
        Manager& flags = Manager::Instance();
        flags.fromPaint = flags.fromPaintRot = flags.fromTyre = flags.fromTyreRot = false;
        engine::TypeRegistry& registry = engine::TypeRegistry::Get();
        engine::RegisterCoreTypes(registry);
        engine::RegisterUiTypes(registry);
        engine::RegisterAudioTypes(registry);
        engine::RegisterRenderTypes(registry);
        RegisterGameTypes(registry);
        VarloAds::_instance.Reset();
        PlayerPrefManager::_instance.Reset();
        engine_ = std::make_unique<engine::Engine>();
        tween::TweenSystem::Install();
        engine::AudioSystem::Install(true);
        const std::string target = FixturePath("target.json");
        engine_->scenes().SetBuildTable({{"First", target, {}},
                                         {"MainMenuoz", target, {}},
                                         {"LevelSelectionoz", target, {"LevelSelection"}},
                                         {"CarSelection", FixturePath("garage.json"), {"VehicleSelection"}},
                                         {"GamePlay", target, {}}});
        SetClock({2026, 12, 23, 10, 0, 0});
    }

    void TearDown() override {
        engine::Time::SetTimeScale(1);
        engine_.reset();
        VarloAds::_instance.Reset();
        PlayerPrefManager::_instance.Reset();
        sdk::Ads::Reset();
        engine::Input::Reset();
        engine::Prefs::Install(nullptr);
        engine::Material::ClearCache();
        engine::Texture::ClearCache();
        engine::Log::RemoveListener(listener_);
        engine::Log::SetStderr(true);
    }

    static void SetClock(const engine::LocalDateTime& local) { engine::Platform::SetClockStart(local); }

    // Loads a fixture scene of tests/fixtures/garage; Awake and OnEnable run now.
    void Load(const std::string& name) { ASSERT_TRUE(engine_->scenes().LoadFileNow(FixturePath(name))); }

    // Runs frames; the device clock moves on with them, as in a headless run.
    void RunFrames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) Step(dt);
    }
    // Runs whole frames until `seconds` more of unscaled time have passed.
    void RunSeconds(double seconds, double dt = 1.0 / 60.0) {
        const double end = engine_->time().unscaledTime + seconds - 1e-9;
        while (engine_->time().unscaledTime < end) Step(dt);
    }
    void Step(double dt) {
        engine_->Frame(dt);
        engine::Platform::AdvanceClock(dt);
    }

    static engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = engine::FindByPathInLoadedScenes(path);
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }
    static bool Active(const std::string& path) { return Object(path).activeSelf(); }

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

    bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    bool LoggedStarting(const std::string& prefix) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    std::vector<std::string> lines;
    std::unique_ptr<engine::Engine> engine_;

private:
    std::unique_ptr<engine::PreferenceStore> store_;
    int listener_ = 0;
};

}  // namespace game::fixtures
