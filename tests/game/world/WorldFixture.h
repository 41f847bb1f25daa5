#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/AllTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/RectTransform.h"
#include "game/level/PG03GamePlay.h"
#include "support/EngineFixture.h"
#include "tests/game/level/LevelFixture.h"
#include "tests/game/world/PlayedGame.h"

namespace game::world_tests {

// The game's own asset folder, whose scenes and prefabs these tests load.
inline std::string WorldAssets() { return std::string(ZELVORA_TEST_FIXTURES) + "/../../assets"; }

// The real gameplay scene of assets/scenes, in an engine with every type the game registers, a
// physics world, animators, tweens and an event system; preferences in memory, as a player's
// store looks after the garage and the first levels (PlayedGameKeys). Every log line is kept as "<level> <text>".
class WorldFixture : public testsupport::EngineFixture {
protected:
    WorldFixture() : EngineFixture("world") {}

    static std::string AssetsRoot() { return WorldAssets(); }

    void SetUp() override {
        EngineFixture::SetUp();
        engine::Assets::SetRoot(AssetsRoot());
        app::RegisterAllTypes(engine::TypeRegistry::Get());
        events = fixtures::CreateGameplayEngine(engine_);
        StorePlayedGame();
    }

    void AfterEngine() override {
        vehicle::ControlInputs::Reset();
        engine::Input::Reset();
    }

    static void StorePlayedGame() {
        for (const auto& [key, value] : PlayedGameKeys()) engine::Prefs::SetInt(key, value);
    }

    // Stores the level, loads the gameplay scene and runs its first frame (the staging).
    void Stage(int level) {
        engine::Prefs::SetInt("CurrentLevel", level);
        ASSERT_TRUE(engine_->scenes().LoadFileNow(AssetsRoot() + "/scenes/GamePlay.json")) << Errors();
        RunFrames(1);
    }

    static PG03GamePlay& Play() { return *PG03GamePlay::gamePlayScript; }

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
        for (const std::string& line : Lines("error ")) all += line + "\n";
        return all;
    }

    engine::EventSystem* events = nullptr;
};

}  // namespace game::world_tests
