/*
 * Requests an icon ad for its own object when enabled and withdraws it when disabled, while a
 * coroutine kept in cycle_ refreshes it in between.
 */
#include "game/services/VarloIconAd.h"

#include "engine/core/Log.h"
#include "game/services/AdTriggerSupport.h"

namespace game {

void VarloIconAd::Describe(engine::TypeBuilder<VarloIconAd>& t) {
    t.field("sceneIndex", &VarloIconAd::sceneIndex);
}

void VarloIconAd::OnEnable() { EnableWork(); }

void VarloIconAd::OnDisable() { DisableWork(); }

void VarloIconAd::EnableWork() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) ads->ShowAdIcon(&gameObject());
    // EnableWork can be called twice without a DisableWork between, so the old cycle ends first
    // and two never overlap.
    StopCoroutine(cycle_);
    // A plain call may arrive while the object is inactive; the ad is still requested, but no
    // cycle starts.
    if (gameObject().activeInHierarchy()) cycle_ = StartCoroutine(RefreshCycle());
    engine::Log::Info("VarloIconAd OnEnable");
}

void VarloIconAd::DisableWork() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) ads->HideAdIcon(&gameObject());
    StopCoroutine(cycle_);
    engine::Log::Info("VarloIconAdOnDisable");
}

engine::Routine VarloIconAd::RefreshCycle() {
    return AdTriggerSupport::IconCycle(gameObject(), sceneIndex, kShownSeconds, kHiddenSeconds);
}

}  // namespace game
