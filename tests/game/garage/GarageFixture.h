#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addons/minigames/MinigamesTypes.h"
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
#include "support/EngineFixture.h"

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
class GarageFixture : public testsupport::EngineFixture {
protected:
    GarageFixture() : EngineFixture("garage") {}

    static std::string FixturePath(const std::string& name) {
        return std::string(ZELVORA_TEST_FIXTURES) + "/garage/" + name;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        engine::Material::ClearCache();
        engine::Texture::ClearCache();
        engine::Input::Reset();
        Manager& flags = Manager::Instance();
        flags.fromPaint = flags.fromPaintRot = flags.fromTyre = flags.fromTyreRot = false;
        engine::TypeRegistry& registry = engine::TypeRegistry::Get();
        engine::RegisterCoreTypes(registry);
        engine::RegisterUiTypes(registry);
        engine::RegisterAudioTypes(registry);
        engine::RegisterRenderTypes(registry);
        minigames::RegisterMinigamesTypes(registry);
        RegisterGameTypes(registry);
        VarloAds::_instance.Reset();
        PlayerPrefManager::_instance.Reset();
        CreateEngine();
        const std::string target = FixturePath("target.json");
        engine_->scenes().SetBuildTable({{"First", target, {}},
                                         {"MainMenuoz", target, {}},
                                         {"LevelSelectionoz", target, {"LevelSelection"}},
                                         {"CarSelection", FixturePath("garage.json"), {"VehicleSelection"}},
                                         {"GamePlay", target, {}}});
        SetClock({2026, 12, 23, 10, 0, 0});
    }

    void AfterEngine() override {
        VarloAds::_instance.Reset();
        PlayerPrefManager::_instance.Reset();
        engine::Input::Reset();
        engine::Material::ClearCache();
        engine::Texture::ClearCache();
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
};

}  // namespace game::fixtures
