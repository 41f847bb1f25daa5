#include "sdk/ads/AdsClock.h"

#include "engine/input/Input.h"
#include "sdk/ads/Ads.h"

namespace sdk {

void AdsClock::Animate(float /*deltaTime*/, float unscaledDeltaTime) {
    // The back key of the keyboard or the controller closes an interstitial, as its cross does.
    if (Ads::OnScreen().interstitial &&
        (engine::Input::GetKeyDown("Escape") || engine::Input::GetKeyDown("Gamepad b"))) {
        Ads::CloseInterstitial();
    }
    Ads::Advance(unscaledDeltaTime);
}

void AdsClock::SceneUnloading(engine::Scene& scene) { Ads::CloseViewsOf(scene); }

}  // namespace sdk
