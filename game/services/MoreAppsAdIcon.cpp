#include "game/services/MoreAppsAdIcon.h"

#include "game/services/AdTriggerSupport.h"

namespace game {

void MoreAppsAdIcon::Describe(engine::TypeBuilder<MoreAppsAdIcon>& t) {
    t.field("sceneIndex", &MoreAppsAdIcon::sceneIndex);
}

void MoreAppsAdIcon::OnEnable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) ads->ShowAdIcon(&gameObject());
    StopCoroutine(cycle_);
    cycle_ = StartCoroutine(RefreshCycle());
}

void MoreAppsAdIcon::OnDisable() {
    if (VarloAds* ads = AdTriggerSupport::Facade(sceneIndex)) ads->HideAdIcon(&gameObject());
    StopCoroutine(cycle_);
}

engine::Routine MoreAppsAdIcon::RefreshCycle() {
    while (true) {
        co_await engine::WaitForSeconds{kShownSeconds};
        VarloAds* ads = AdTriggerSupport::Facade(sceneIndex);
        if (ads) ads->HideAdIcon(&gameObject());
        co_await engine::WaitForSeconds{kHiddenSeconds};
        if ((ads = AdTriggerSupport::Facade())) ads->ShowAdIcon(&gameObject());
    }
}

}  // namespace game
