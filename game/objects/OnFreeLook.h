#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"

namespace game {

// Switches the garage's free-look camera rig on its object back on at the first touch, after a
// customisation menu has switched it off. It never switches the rig off itself.
class OnFreeLook : public engine::Behaviour {
public:
    // The record of the primary pointer, copied at its last press.
    engine::PointerEventData touch;

    static void Describe(engine::TypeBuilder<OnFreeLook>& t);

    // On the frame the primary pointer goes down: takes its record and enables the rig.
    void Update() override;

private:
    engine::Vec2 touchPosition() const { return touch.position; }
    bool wasDown_ = false;
};

}  // namespace game
