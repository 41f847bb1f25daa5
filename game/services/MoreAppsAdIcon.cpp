/*
 * Shows an icon ad on its own object while enabled and runs a refresh coroutine beside it, whose
 * handle in cycle_ lets the next enable or disable stop it.
 */
#include "game/services/MoreAppsAdIcon.h"

#include "game/services/AdTriggerSupport.h"

namespace game {

void MoreAppsAdIcon::Describe(engine::TypeBuilder<MoreAppsAdIcon>& t) {
    t.field("sceneIndex", &MoreAppsAdIcon::sceneIndex);
}

void MoreAppsAdIcon::OnEnable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) ads->ShowAdIcon(&gameObject());
    // Stopping the earlier cycle before its handle is overwritten keeps two cycles from running
    // together.
    StopCoroutine(cycle_);
    cycle_ = StartCoroutine(RefreshCycle());
}

void MoreAppsAdIcon::OnDisable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) ads->HideAdIcon(&gameObject());
    StopCoroutine(cycle_);
}

engine::Routine MoreAppsAdIcon::RefreshCycle() {
    return AdTriggerSupport::IconCycle(gameObject(), sceneIndex, kShownSeconds, kHiddenSeconds);
}

}  // namespace game
