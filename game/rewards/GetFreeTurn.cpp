/*
 * Keeps a static flag on RewardedVideo in step with this panel's visibility, raising it on enable
 * and lowering it on disable, and offers a scene change by index that forwards straight to the
 * engine.
 */
#include "game/rewards/GetFreeTurn.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/rewards/RewardsSupport.h"
#include "game/services/RewardedVideo.h"

namespace game {

void GetFreeTurn::Describe(engine::TypeBuilder<GetFreeTurn>& t) { t.method("LoadScene", &GetFreeTurn::LoadScene); }

void GetFreeTurn::OnEnable() {
    RewardedVideo::IsGetFreeTurn = true;
    engine::Log::Info("IsGetFreeTurn Enabled  " + RewardsSupport::FlagText(true));
}

void GetFreeTurn::OnDisable() {
    RewardedVideo::IsGetFreeTurn = false;
    engine::Log::Info("IsGetFreeTurn   " + RewardsSupport::FlagText(false));
}

void GetFreeTurn::LoadScene(int index) { engine::LoadScene(index); }

}  // namespace game
