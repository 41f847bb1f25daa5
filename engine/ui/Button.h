#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A control that runs onClick when a pointer is pressed and released over it.
class Button : public Selectable {
public:
    Event onClick;

    static void Describe(TypeBuilder<Button>& t);

    // Runs onClick when the button may be used; does nothing otherwise.
    void Press();
    void OnPointerClick(PointerEventData& event) override;
};

}  // namespace engine
