/*
 * Handles leaving the scene and dismissing the intro panel, reporting the cancel and go choices to
 * analytics. A banner is requested at start if an ads facade exists.
 */
#include "game/rewards/Handling.h"

#include "engine/core/Engine.h"
#include "game/services/AdTriggerSupport.h"
#include "game/services/CustomAnalytics.h"

namespace game {

void Handling::Describe(engine::TypeBuilder<Handling>& t) {
    t.field("panel", &Handling::panel)
        .field("anim", &Handling::anim)
        .method("swtich", &Handling::swtich)
        .method("swtichCancel", &Handling::swtichCancel)
        .method("on_go", &Handling::on_go);
}

void Handling::Start() {
    if (VarloAds* ads = AdTriggerSupport::Facade()) ads->ShowBigBannerTopLeft();
}

void Handling::swtich(int index) {
    engine::LoadScene(index);
    // Runs after the load call, so it relies on this component still being alive then.
    anim->SetEnabled(true);
}

void Handling::swtichCancel(int index) {
    swtich(index);
    CustomAnalytics::logLevelStarted("Spin", "Cancel");
}

void Handling::on_go() {
    panel->SetActive(false);
    CustomAnalytics::logLevelStarted("Spin", "GO");
}

}  // namespace game
