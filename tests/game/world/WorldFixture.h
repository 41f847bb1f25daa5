#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "addons/minimap/MinimapTypes.h"
#include "addons/touchaxes/TouchAxesTypes.h"
#include "addons/tween/TweenSystem.h"
#include "addons/vehicle/ControlInputs.h"
#include "addons/vehicle/VehicleTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/level/PG03GamePlay.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Analytics.h"

namespace game::world_tests {

// The game's own asset folder, whose scenes and prefabs these tests load.
inline std::string WorldAssets() { return std::string(ZELVORA_TEST_FIXTURES) + "/../../assets"; }

// The real gameplay scene of assets/scenes, in an engine with every type the game registers, a
// physics world, animators, tweens and an event system; preferences in memory, as a player's
// store looks after the garage and the first levels. Every log line is kept as "<level> <text>".
class WorldFixture : public ::testing::Test {
protected:
    static std::string AssetsRoot() { return WorldAssets(); }

    void SetUp() override {
        engine::Log::SetStderr(false);
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
            lines.push_back(std::string(engine::Log::LevelName(level)) + " " + std::string(text));
        });
        store_ = engine::PreferenceStore::Open(":memory:");
        engine::Prefs::Install(store_.get());
        folder_ = std::filesystem::temp_directory_path() / ("zelvora-world-" + std::to_string(::getpid()));
        wasHeadless_ = engine::Platform::Headless();
        engine::Platform::Configure(true, folder_.string());
        previousAssetRoot_ = engine::Assets::Root();
        engine::Assets::SetRoot(AssetsRoot());
        sdk::Ads::Reset();
        sdk::Analytics::SetFailing(false);
        engine::TypeRegistry& registry = engine::TypeRegistry::Get();
        app::RegisterAllTypes(registry);
        engine::Input::Reset();
        vehicle::ControlInputs::Reset();
        engine_ = std::make_unique<engine::Engine>();
        events = &engine_->AddSystem(std::make_unique<engine::EventSystem>());
        engine::PhysicsWorld::Install();
        engine::AnimatorSystem::Install();
        tween::TweenSystem::Install();
        engine::AudioSystem::Install(true);
        engine::Time::SetTimeScale(1);
        StorePlayedGame();
    }

    void TearDown() override {
        engine::Time::SetTimeScale(1);
        engine_.reset();
        vehicle::ControlInputs::Reset();
        engine::Input::Reset();
        sdk::Ads::Reset();
        engine::Assets::SetRoot(previousAssetRoot_);
        engine::Prefs::Install(nullptr);
        engine::Platform::Configure(wasHeadless_, "");
        std::filesystem::remove_all(folder_);
        engine::Log::RemoveListener(listener_);
        engine::Log::SetStderr(true);
    }

    // Keys as the garage and the first four levels leave them: car 2 chosen, car 3 in look slot
    // 1 and car 4 in slot 2, every look choice made.
    static void StorePlayedGame() {
        engine::Prefs::SetInt("CurrentCar", 2);
        engine::Prefs::SetInt("LevelLock", 7);
        engine::Prefs::SetInt("CustomCar1", 3);
        engine::Prefs::SetInt("CustomCar2", 4);
        for (int car = 1; car <= 5; ++car) {
            for (const char* prefix : {"CarColor", "Tyre", "TyreColor", "StickerColor"}) {
                engine::Prefs::SetInt(prefix + std::to_string(car), 1);
            }
        }
        for (int slot = 1; slot <= 2; ++slot) {
            for (const char* prefix : {"ColorModel", "TyreModel", "TyreColorModel", "StickerColorModel"}) {
                engine::Prefs::SetInt(prefix + std::to_string(slot), 1);
            }
        }
    }

    // Stores the level, loads the gameplay scene and runs its first frame (the staging).
    void Stage(int level) {
        engine::Prefs::SetInt("CurrentLevel", level);
        ASSERT_TRUE(engine_->scenes().LoadFileNow(AssetsRoot() + "/scenes/GamePlay.json")) << Errors();
        RunFrames(1);
    }

    void RunFrames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) engine_->Frame(dt);
    }
    void RunSeconds(double seconds) {
        const double end = engine_->time().unscaledTime + seconds - 1e-9;
        while (engine_->time().unscaledTime < end) engine_->Frame(1.0 / 60.0);
    }
    // Runs frames until `done` holds or `maxSeconds` have passed; returns whether it holds.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        const double end = engine_->time().unscaledTime + maxSeconds;
        while (!done()) {
            if (engine_->time().unscaledTime >= end) return false;
            engine_->Frame(1.0 / 60.0);
        }
        return true;
    }

    static engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = engine::FindByPathInLoadedScenes(path);
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }
    static PG03GamePlay& Play() { return *PG03GamePlay::gamePlayScript; }

    // Calls a registered method by name, as a bound button would: failures are logged.
    static void Call(engine::Component& component, const char* method) {
        const engine::MethodInfo* info = component.Type().FindMethod(method);
        ASSERT_NE(info, nullptr) << method;
        engine::Engine::Guard(&component, method, [&] {
            engine::RuntimeLoadContext context;
            info->call(component, nullptr, context);
        });
    }

    void Down(const std::string& path) {
        events->Deliver({engine::PointerAction::Kind::Down, 0, engine::RectTransform::CanvasRect(Object(path)).Center()});
    }

    // The height of the first solid surface below `point` (within `depth`), or NaN.
    static float GroundBelow(engine::Vec3 point, float depth) {
        engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
        physics.Flush();
        engine::PhysicsWorld::RayHit hit;
        if (!physics.CastRay(point, point - engine::Vec3{0, depth, 0}, nullptr, &hit)) {
            return std::numeric_limits<float>::quiet_NaN();
        }
        return hit.point.y;
    }

    std::string Errors() const {
        std::string all;
        for (const std::string& line : lines) {
            if (line.rfind("error ", 0) == 0) all += line + "\n";
        }
        return all;
    }
    bool Logged(const std::string& line) const {
        for (const std::string& l : lines) {
            if (l == line) return true;
        }
        return false;
    }

    std::vector<std::string> lines;
    std::unique_ptr<engine::Engine> engine_;
    engine::EventSystem* events = nullptr;

private:
    std::unique_ptr<engine::PreferenceStore> store_;
    std::filesystem::path folder_;
    std::string previousAssetRoot_;
    int listener_ = 0;
    bool wasHeadless_ = true;
};

}  // namespace game::world_tests
