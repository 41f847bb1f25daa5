#include "sdk/ads/AdsClock.h"

#include "sdk/ads/Ads.h"

namespace sdk {

void AdsClock::Animate(float /*deltaTime*/, float unscaledDeltaTime) { Ads::Advance(unscaledDeltaTime); }

void AdsClock::SceneUnloading(engine::Scene& scene) { Ads::CloseViewsOf(scene); }

}  // namespace sdk
