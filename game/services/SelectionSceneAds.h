#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The selection screens' trigger: an interstitial, then the smart banner, when it is enabled.
class SelectionSceneAds : public engine::Behaviour {
public:
    int sceneIndex = 0;  // authored placement

    static void Describe(engine::TypeBuilder<SelectionSceneAds>& t);

    void OnEnable() override;
};

}  // namespace game
