#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Replaces the banner with the smart banner of its placement when it is enabled.
class ShowbannerAd : public engine::Behaviour {
public:
    int sceneIndex = 0;  // authored placement

    static void Describe(engine::TypeBuilder<ShowbannerAd>& t);

    void OnEnable() override;
};

}  // namespace game
