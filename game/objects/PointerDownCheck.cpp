#include "game/objects/PointerDownCheck.h"

#include "engine/core/GameObject.h"

namespace game {

void PointerDownCheck::Describe(engine::TypeBuilder<PointerDownCheck>& t) {
    t.field("pressState", &PointerDownCheck::pressState).field("slider", &PointerDownCheck::slider);
}

void PointerDownCheck::Awake() { slider = GetComponent<engine::Slider>(); }

void PointerDownCheck::OnPointerDown(engine::PointerEventData& /*event*/) {
    if (pressState) transform().SetLocalScale({0.9f, 0.9f, 1});
}

void PointerDownCheck::OnPointerUp(engine::PointerEventData& /*event*/) {
    if (pressState) transform().SetLocalScale({1, 1, 1});
    // Through the normal setter, so the value-changed listeners see the neutral value.
    if (engine::Slider* own = slider.Get()) own->SetValue(0.5f);
}

}  // namespace game
