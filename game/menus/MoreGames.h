#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

// A button whose click opens the more-apps address of the ad layer.
class MoreGames : public engine::Behaviour {
public:
    engine::Ref<engine::Button> MoreAppsButton;

    static void Describe(engine::TypeBuilder<MoreGames>& t);

    // Finds the button on the same object and hands its clicks to the ad facade.
    void Awake() override;
};

}  // namespace game
