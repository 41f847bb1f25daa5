#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Base of the controls a finger can use (buttons, sliders). A control works while it is
// interactable, active and enabled, and no enclosing canvas group forbids interaction.
class Selectable : public Component {
public:
    bool interactable = true;

    ~Selectable() override = 0;
    static void Describe(TypeBuilder<Selectable>& t);

    // True when interactable and no enabled canvas group on the object or a parent forbids it.
    bool IsInteractable() const;
    // True when the control may react now: interactable, active and enabled.
    bool MayInteract() const;
    // True while a pointer pressed on this control has not been released or dragged away.
    bool isPressed() const { return pressCount_ > 0; }
    // True while the keyboard / controller focus rests on this control and is shown; a skin
    // may draw the control differently then (the navigation draws its ring either way).
    bool isFocused() const { return focused_; }
    void SetFocused(bool focused) { focused_ = focused; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnDisable() override;

private:
    int pressCount_ = 0;
    bool focused_ = false;
};

}  // namespace engine
