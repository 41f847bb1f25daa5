#include "app/GameSystems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "addons/touchaxes/TouchAxesSystem.h"
#include "addons/tween/TweenSystem.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "sdk/ads/AdsClock.h"
#include "tests/game/level/LevelFixture.h"

namespace app {
namespace {

// Position of the first system of type T, or -1.
template <class T>
int IndexOf(const engine::Engine& engine) {
    const auto& systems = engine.systems();
    for (std::size_t i = 0; i < systems.size(); ++i) {
        if (dynamic_cast<const T*>(systems[i].get())) return static_cast<int>(i);
    }
    return -1;
}

// The gameplay fixtures start their engine as the game does, so tweens advance before the
// animators pose and touch pads read the frame's pointer events.
TEST(GameSystemsTest, TheGameplayFixturesRunTheSystemsInTheGamesOrder) {
    std::unique_ptr<engine::Engine> engine;
    game::fixtures::CreateGameplayEngine(engine);
    const std::vector<int> order = {IndexOf<engine::EventSystem>(*engine), IndexOf<tween::TweenSystem>(*engine),
                                    IndexOf<engine::PhysicsWorld>(*engine), IndexOf<engine::AnimatorSystem>(*engine),
                                    IndexOf<touchaxes::TouchAxesSystem>(*engine), IndexOf<engine::AudioSystem>(*engine),
                                    IndexOf<sdk::AdsClock>(*engine)};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_GE(order[i], 0) << "system " << i << " missing";
        if (i > 0) {
            EXPECT_LT(order[i - 1], order[i]) << "systems " << i - 1 << " and " << i;
        }
    }
    engine.reset();
}

}  // namespace
}  // namespace app
