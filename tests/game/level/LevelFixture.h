#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "addons/minimap/MiniMap.h"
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
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/core/Manager.h"
#include "game/level/PG03GamePlay.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Analytics.h"

namespace game::fixtures {

// Stands in for the garage's look components on the car models when the garage module has
// not registered its own: it only remembers that it was switched on.
template <int Slot>
class SlotLookProbe : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SlotLookProbe>& /*t*/) {}
};

// An engine with every type the gameplay scene uses, a physics world, animators, tweens and
// an event system, preferences in memory, the asset folder at tests/fixtures/level, and every
// log line captured as "<level> <text>". Frames are a sixtieth of a second unless told.
class LevelFixture : public ::testing::Test {
protected:
    static std::string FixturePath(const std::string& name) {
        return std::string(ZELVORA_TEST_FIXTURES) + "/level/" + name;
    }

    void SetUp() override {
        engine::Log::SetStderr(false);
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
            lines.push_back(std::string(engine::Log::LevelName(level)) + " " + std::string(text));
        });
        store_ = engine::PreferenceStore::Open(":memory:");
        engine::Prefs::Install(store_.get());
        folder_ = std::filesystem::temp_directory_path() / ("zelvora-level-" + std::to_string(::getpid()));
        wasHeadless_ = engine::Platform::Headless();
        engine::Platform::Configure(true, folder_.string());
        previousAssetRoot_ = engine::Assets::Root();
        engine::Assets::SetRoot(std::string(ZELVORA_TEST_FIXTURES) + "/level");
        sdk::Ads::Reset();
        sdk::Analytics::SetFailing(false);
        engine::TypeRegistry& registry = engine::TypeRegistry::Get();
        app::RegisterAllTypes(registry);
        if (!registry.Find("SpecsModel1")) registry.Register<SlotLookProbe<1>>("SpecsModel1");
        if (!registry.Find("SpecsModel2")) registry.Register<SlotLookProbe<2>>("SpecsModel2");
        engine::Input::Reset();
        vehicle::ControlInputs::Reset();
        engine_ = std::make_unique<engine::Engine>();
        events = &engine_->AddSystem(std::make_unique<engine::EventSystem>());
        engine::PhysicsWorld::Install();
        engine::AnimatorSystem::Install();
        tween::TweenSystem::Install();
        engine::AudioSystem::Install(true);
        engine::Time::SetTimeScale(1);
        const std::string target = FixturePath("target.json");
        engine_->scenes().SetBuildTable({{"First", target, {}},
                                         {"MainMenuoz", target, {}},
                                         {"LevelSelectionoz", target, {"LevelSelection"}},
                                         {"CarSelection", target, {"VehicleSelection"}},
                                         {"GamePlay", FixturePath("gameplay.json"), {}}});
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

    // Loads a fixture scene of tests/fixtures/level; Awake and OnEnable run now.
    void Load(const std::string& name) { ASSERT_TRUE(engine_->scenes().LoadFileNow(FixturePath(name))) << Errors(); }

    // Stores the level and car, loads the gameplay fixture and runs its first frame (staging).
    void Stage(int level, int car = 1) {
        engine::Prefs::SetInt("CurrentLevel", level);
        engine::Prefs::SetInt("CurrentCar", car);
        Load("gameplay.json");
        RunFrames(1);
    }

    void RunFrames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) engine_->Frame(dt);
    }
    // Runs whole frames until `seconds` more of unscaled time have passed.
    void RunSeconds(double seconds, double dt = 1.0 / 60.0) {
        const double end = engine_->time().unscaledTime + seconds - 1e-9;
        while (engine_->time().unscaledTime < end) engine_->Frame(dt);
    }
    // Runs frames until `done` holds or `maxSeconds` have passed; returns whether it holds.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30) {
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
    static bool Active(const std::string& path) { return Object(path).activeSelf(); }
    template <class T>
    static T& Component(const std::string& path) {
        T* component = Object(path).GetComponent<T>();
        if (!component) throw std::runtime_error("no component on " + path);
        return *component;
    }
    static PG03GamePlay& Play() { return *PG03GamePlay::gamePlayScript; }

    // Calls a registered method by name, as a bound button would: failures are logged.
    static void Call(engine::Component& component, const char* method, engine::Json arg = nullptr) {
        const engine::MethodInfo* info = component.Type().FindMethod(method);
        ASSERT_NE(info, nullptr) << method;
        engine::Engine::Guard(&component, method, [&] {
            engine::RuntimeLoadContext context;
            info->call(component, arg, context);
        });
    }

    // Presses, moves and releases a finger at the centre of a UI object.
    engine::Vec2 CenterOf(const std::string& path) { return engine::RectTransform::CanvasRect(Object(path)).Center(); }
    void Down(const std::string& path, int finger = 0) {
        events->Deliver({engine::PointerAction::Kind::Down, finger, CenterOf(path)});
    }
    void Up(const std::string& path, int finger = 0) {
        events->Deliver({engine::PointerAction::Kind::Up, finger, CenterOf(path)});
    }

    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        }
        return found;
    }
    bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    std::string Errors() const {
        std::string all;
        for (const std::string& line : Lines("error ")) {
            // The garage's look components want a vehicle catalogue, which these scenes leave out.
            if (line.rfind("error SpecsModel", 0) != 0) all += line + "\n";
        }
        return all;
    }
    std::string ActiveSceneName() const {
        engine::Scene* scene = engine_->scenes().ActiveScene();
        return scene ? scene->name() : "";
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

}  // namespace game::fixtures
