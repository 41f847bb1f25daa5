#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class AudioClip;

// A control that runs onClick when a pointer is pressed and released over it, with the
// interface click sound (effects group) when one is set.
class Button : public Selectable {
public:
    Event onClick;

    static void Describe(TypeBuilder<Button>& t);

    // Plays the click and runs onClick when the button may be used; does nothing otherwise.
    void Press();
    void OnPointerClick(PointerEventData& event) override;

    // Sets the clip every button press plays (nullptr: silent presses).
    static void SetClickSound(std::shared_ptr<AudioClip> clip);
    static const std::shared_ptr<AudioClip>& clickSound();
};

}  // namespace engine
