#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Shows the smart banner of its placement when it is enabled.
class ShowSmartBanner : public engine::Behaviour {
public:
    int sceneIndex = 0;  // authored placement

    static void Describe(engine::TypeBuilder<ShowSmartBanner>& t);

    void OnEnable() override;
};

}  // namespace game
