#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Shows the car-switch button while the trigger of its object overlaps a "LifterPoint"
// marker and hides it again when the trigger leaves the marker.
class CheckCarSwitchBtn : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CheckCarSwitchBtn>& t);

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
