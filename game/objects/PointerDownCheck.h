#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"

namespace game {

// Press feedback for an on-screen control: a slight shrink while held, and on a slider a
// spring back to the middle value 0.5 when the finger lifts.
class PointerDownCheck : public engine::Behaviour {
public:
    bool pressState = false;
    engine::Ref<engine::Slider> slider;

    static void Describe(engine::TypeBuilder<PointerDownCheck>& t);

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
};

}  // namespace game
