/*
 * Counts the presses resting on a control and combines its own switch, its canvas groups and its
 * active state to decide whether it may react.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

Selectable::~Selectable() = default;

void Selectable::Describe(TypeBuilder<Selectable>& t) { t.field("interactable", &Selectable::interactable); }

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

bool Selectable::MayInteract() const { return isActiveAndEnabled() && IsInteractable(); }

void Selectable::OnPointerDown(PointerEventData& /*event*/) { ++pressCount_; }

void Selectable::OnPointerUp(PointerEventData& /*event*/) {
    // An up can arrive after OnDisable has cleared the count; it must not go below zero.
    if (pressCount_ > 0) --pressCount_;
}

void Selectable::OnDisable() { pressCount_ = 0; }

}  // namespace engine
