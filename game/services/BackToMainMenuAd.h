#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The main menu's trigger: the first time any main menu opens in a run only the smart banner
// is requested; every later opening requests an interstitial first.
class BackToMainMenuAd : public engine::Behaviour {
public:
    // Set once a main-menu trigger has run; never reset while the application runs.
    inline static bool isBack = false;

    int sceneIndex = 0;  // authored placement

    static void Describe(engine::TypeBuilder<BackToMainMenuAd>& t);

    void OnEnable() override;
};

}  // namespace game
