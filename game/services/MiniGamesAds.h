#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The mini-games' interstitial: a loading panel covers the screen for 2.5 s of scaled time,
// the interstitial is requested (with the facade's current placement), and 0.5 s later the
// panel goes again.
class MiniGamesAds : public engine::Behaviour {
public:
    static constexpr float kLeadSeconds = 2.5f;
    static constexpr float kTailSeconds = 0.5f;
    static constexpr int kRestingOrder = -1;
    static constexpr int kCoveringOrder = 100;

    engine::Ref<engine::GameObject> loadingPanal;  // authored

    static void Describe(engine::TypeBuilder<MiniGamesAds>& t);

    void Start() override;
    // Covers the screen, then requests the interstitial (called by the wheel and mini-games).
    void ShowInterstitial();

private:
    engine::Routine CoverAndShow();
    void SetCanvasOrder(int order);
};

}  // namespace game
