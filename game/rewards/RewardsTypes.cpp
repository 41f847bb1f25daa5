/*
 * Binds each reward component's C++ type to the name it is registered under. A new component in
 * this folder needs its include and a line here. The names are plain strings, so renaming a class
 * leaves its registered name unchanged unless the string is edited too.
 */
#include "game/rewards/RewardsTypes.h"

#include "game/rewards/Coins_manager.h"
#include "game/rewards/CounterChime.h"
#include "game/rewards/ExchangeCoins.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/rewards/GetFreeTurn.h"
#include "game/rewards/GiveReward.h"
#include "game/rewards/Handling.h"
#include "game/rewards/MiniGameHooks.h"
#include "game/rewards/PrioritiesWheel.h"
#include "game/rewards/Spin_wheel_1.h"
#include "game/rewards/TryManager.h"

namespace game {

void RegisterRewardsTypes(engine::TypeRegistry& registry) {
    // The mini-game package's types are registered before these (app/AllTypes): the landing
    // components and the hooks derive from them.
    registry.Register<FortuneWheelManager>("FortuneWheelManager");
    registry.Register<CounterChime>("CounterChime");
    registry.Register<TryManager>("TryManager");
    registry.Register<Coins_manager>("Coins_manager");
    registry.Register<ExchangeCoins>("ExchangeCoins");
    registry.Register<GetFreeTurn>("GetFreeTurn");
    registry.Register<Handling>("Handling");
    registry.Register<GiveReward>("GiveReward");
    // The last three describe a package type as their base: PointerLanding for Spin_wheel_1 and
    // PrioritiesWheel, GameHooks for MiniGameHooks.
    registry.Register<Spin_wheel_1>("Spin_wheel_1");
    registry.Register<PrioritiesWheel>("PrioritiesWheel");
    registry.Register<MiniGameHooks>("MiniGameHooks");
}

}  // namespace game
