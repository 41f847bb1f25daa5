/*
 * Each enabling calls OnWinCoins, so showing the panel twice pays twice.
 */
#include "game/rewards/GiveReward.h"

#include "game/rewards/Coins_manager.h"

namespace game {

void GiveReward::Describe(engine::TypeBuilder<GiveReward>& /*t*/) {}

void GiveReward::OnEnable() { Coins_manager::Require().OnWinCoins(); }

}  // namespace game
