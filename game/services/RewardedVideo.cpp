/*
 * Loads and shows rewarded videos for two placements, preferring 1 over 0, and records the
 * placement in the static RewardNo. OnEnable starts loading placement 1 early, so that
 * OnShowRewardedVideo may find it ready.
 */
#include "game/services/RewardedVideo.h"

#include "engine/core/Log.h"
#include "sdk/ads/Ads.h"

namespace game {

void RewardedVideo::Describe(engine::TypeBuilder<RewardedVideo>& t) {
    t.field("ExchnageCoinsButton", &RewardedVideo::ExchnageCoinsButton)
        .field("FreeTurnButton", &RewardedVideo::FreeTurnButton)
        .method("OnShowRewardedVideo", &RewardedVideo::OnShowRewardedVideo)
        .method("onRewardedVideoAdShown", &RewardedVideo::onRewardedVideoAdShown)
        .method("onRewardedVideoAdCompleted", &RewardedVideo::onRewardedVideoAdCompleted);
}

void RewardedVideo::OnEnable() {
    RewardNo = 0;
    sdk::Ads::LoadRewarded(1);
}

void RewardedVideo::OnShowRewardedVideo() {
    // At most one load is requested per call: placement 0 is looked at only when 1 is ready, and
    // is then loaded as a reserve.
    if (!sdk::Ads::IsRewardedReady(1)) {
        sdk::Ads::LoadRewarded(1);
    } else if (!sdk::Ads::IsRewardedReady(0)) {
        sdk::Ads::LoadRewarded(0);
        RewardNo = 0;
    }
    // Readiness is asked afresh after the load requests. If only 0 is ready it plays instead of 1;
    // if neither is, nothing plays.
    if (sdk::Ads::IsRewardedReady(1)) {
        sdk::Ads::ShowRewarded(1);
        RewardNo = 1;
    } else if (sdk::Ads::IsRewardedReady(0)) {
        sdk::Ads::ShowRewarded(0);
        RewardNo = 0;
    }
}

void RewardedVideo::onRewardedVideoAdShown() { engine::Log::Info("Native Callabcks onRewardedVideoAdShown"); }

void RewardedVideo::onRewardedVideoAdCompleted() { engine::Log::Info("Native Callabcks onRewardedVideoAdCompleted"); }

}  // namespace game
