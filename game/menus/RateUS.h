#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

// A button whose click opens the rate-us address of the ad layer.
class RateUS : public engine::Behaviour {
public:
    engine::Ref<engine::Button> RateUSButton;

    static void Describe(engine::TypeBuilder<RateUS>& t);

    // Finds the button on the same object and hands its clicks to the ad facade.
    void Awake() override;
};

}  // namespace game
