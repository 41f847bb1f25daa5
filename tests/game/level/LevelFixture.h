#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "app/GameSystems.h"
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
#include "engine/startup/SystemStartup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/core/Keys.h"
#include "game/core/Manager.h"
#include "game/level/PG03GamePlay.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Analytics.h"
#include "support/EngineFixture.h"

namespace game::fixtures {

// Stands in for the garage's look components on the car models when the garage module has
// not registered its own: it only remembers that it was switched on.
template <int Slot>
class SlotLookProbe : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SlotLookProbe>& /*t*/) {}
};

// Creates the engine of the gameplay fixtures with the systems the game runs with. Returns
// its event system.
inline engine::EventSystem* CreateGameplayEngine(std::unique_ptr<engine::Engine>& engine) {
    engine::Input::Reset();
    vehicle::ControlInputs::Reset();
    engine = std::make_unique<engine::Engine>();
    engine::SystemStartup startup;
    app::AddGameSystems(startup, *engine);
    engine::StartSystems(*engine, std::move(startup));
    engine::Time::SetTimeScale(1);
    return engine->GetSystem<engine::EventSystem>();
}

// An engine with every type the gameplay scene uses, a physics world, animators, tweens and
// an event system, preferences in memory, the asset folder at tests/fixtures/level, and every
// log line captured as "<level> <text>". Frames are a sixtieth of a second unless told.
class LevelFixture : public testsupport::EngineFixture {
protected:
    LevelFixture() : EngineFixture("level") {}

    static std::string FixturePath(const std::string& name) {
        return std::string(ZELVORA_TEST_FIXTURES) + "/level/" + name;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        engine::Assets::SetRoot(std::string(ZELVORA_TEST_FIXTURES) + "/level");
        engine::TypeRegistry& registry = engine::TypeRegistry::Get();
        app::RegisterAllTypes(registry);
        if (!registry.Find("SpecsModel1")) registry.Register<SlotLookProbe<1>>("SpecsModel1");
        if (!registry.Find("SpecsModel2")) registry.Register<SlotLookProbe<2>>("SpecsModel2");
        events = CreateGameplayEngine(engine_);
        const std::string target = FixturePath("target.json");
        engine_->scenes().SetBuildTable({{"First", target, {}},
                                         {"MainMenuoz", target, {}},
                                         {"LevelSelectionoz", target, {"LevelSelection"}},
                                         {"CarSelection", target, {"VehicleSelection"}},
                                         {"GamePlay", FixturePath("gameplay.json"), {}}});
    }

    void AfterEngine() override {
        vehicle::ControlInputs::Reset();
        engine::Input::Reset();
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

    static PG03GamePlay& Play() { return *PG03GamePlay::gamePlayScript; }

    // Closes the staged level's briefing as its start control does (levels 2 and 4 have the
    // lifter briefing).
    static void PressStart(int level) { Call(Play(), level == 2 || level == 4 ? "StartLevel1" : "StartLevel"); }

    // Puts cars 2 and 4 into the look slots, stages `level` with car 1 and closes its briefing.
    void StageAndStart(int level) {
        engine::Prefs::SetInt(keys::kCustomCar1, 2);
        engine::Prefs::SetInt(keys::kCustomCar2, 4);
        Stage(level, 1);
        PressStart(level);
    }

    // Presses, moves and releases a finger at the centre of a UI object.
    engine::Vec2 CenterOf(const std::string& path) { return engine::RectTransform::CanvasRect(Object(path)).Center(); }
    void Down(const std::string& path, int finger = 0) {
        events->Deliver({engine::PointerAction::Kind::Down, finger, CenterOf(path)});
    }
    void Up(const std::string& path, int finger = 0) {
        events->Deliver({engine::PointerAction::Kind::Up, finger, CenterOf(path)});
    }

    std::string Errors() const {
        std::string all;
        for (const std::string& line : Lines("error ")) {
            // The garage's look components want a vehicle catalogue, which these scenes leave out.
            if (line.rfind("error SpecsModel", 0) != 0) all += line + "\n";
        }
        return all;
    }

    engine::EventSystem* events = nullptr;
};

}  // namespace game::fixtures
