/*
 * Hands four systems to the startup object under three slots; the ads clock and the push service
 * share the Services slot.
 */
#include "app/GameSystems.h"

#include <memory>

#include "addons/touchaxes/TouchAxesSystem.h"
#include "addons/tween/TweenSystem.h"
#include "engine/startup/SystemStartup.h"
#include "sdk/ads/AdsClock.h"
#include "sdk/push/Push.h"

namespace app {

void AddGameSystems(engine::SystemStartup& startup, engine::Engine& engine) {
    using engine::SystemSlot;
    startup.Add(SystemSlot::Tweens, std::make_unique<tween::TweenSystem>());
    startup.Add(SystemSlot::Axes, std::make_unique<touchaxes::TouchAxesSystem>());
    startup.Add(SystemSlot::Services, std::make_unique<sdk::AdsClock>());
    // Unlike the others, this one comes from a factory that takes the engine.
    startup.Add(SystemSlot::Services, sdk::Push::MakeSystem(engine));
}

}  // namespace app
