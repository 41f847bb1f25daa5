#include "game/rewards/RewardsTypes.h"

#include "addons/minigames/MinigamesTypes.h"
#include "game/rewards/Coins_manager.h"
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
    // The package first: the landing components and the hooks derive from its types.
    minigames::RegisterMinigamesTypes(registry);
    registry.Register<FortuneWheelManager>("FortuneWheelManager");
    registry.Register<TryManager>("TryManager");
    registry.Register<Coins_manager>("Coins_manager");
    registry.Register<ExchangeCoins>("ExchangeCoins");
    registry.Register<GetFreeTurn>("GetFreeTurn");
    registry.Register<Handling>("Handling");
    registry.Register<GiveReward>("GiveReward");
    registry.Register<Spin_wheel_1>("Spin_wheel_1");
    registry.Register<PrioritiesWheel>("PrioritiesWheel");
    registry.Register<MiniGameHooks>("MiniGameHooks");
}

}  // namespace game
