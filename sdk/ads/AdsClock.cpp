#include "sdk/ads/AdsClock.h"

#include "sdk/ads/Ads.h"

namespace sdk {

void AdsClock::Animate(float /*deltaTime*/, float unscaledDeltaTime) { Ads::Advance(unscaledDeltaTime); }

}  // namespace sdk
