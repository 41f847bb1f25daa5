/*
 * Plays an interstitial behind a cover: ShowInterstitial starts the CoverAndShow coroutine, which
 * raises the canvas and shows the panel, waits, makes the request, waits again and undoes both.
 * Start sets up the same resting state that the coroutine comes back to.
 */
#include "game/services/MiniGamesAds.h"

#include "engine/ui/Canvas.h"
#include "game/services/AdTriggerSupport.h"

namespace game {

void MiniGamesAds::Describe(engine::TypeBuilder<MiniGamesAds>& t) {
    t.field("loadingPanal", &MiniGamesAds::loadingPanal).method("ShowInterstitial", &MiniGamesAds::ShowInterstitial);
}

void MiniGamesAds::SetCanvasOrder(int order) {
    engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas) throw engine::MissingReference("MiniGamesAds needs a canvas on its object or above it");
    canvas->sortingOrder = order;
}

void MiniGamesAds::Start() {
    SetCanvasOrder(kRestingOrder);
    loadingPanal->SetActive(false);
}

void MiniGamesAds::ShowInterstitial() { StartCoroutine(CoverAndShow()); }

engine::Routine MiniGamesAds::CoverAndShow() {
    loadingPanal->SetActive(true);
    SetCanvasOrder(kCoveringOrder);
    co_await engine::WaitForSeconds{kLeadSeconds};
    // A null facade skips only the request; the panel still stays through the tail wait and is
    // then taken down.
    if (VarloAds* ads = AdTriggerSupport::Facade()) ads->ShowInterstitial();
    co_await engine::WaitForSeconds{kTailSeconds};
    SetCanvasOrder(kRestingOrder);
    loadingPanal->SetActive(false);
}

}  // namespace game
