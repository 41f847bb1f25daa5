#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"

namespace game {

// Switches the free-look camera rig on its object back on at the first touch. The rig is the
// component of the same object that is not this one; every disabled one is enabled.
class OnFreeLook : public engine::Behaviour {
public:
    engine::PointerEventData touch;

    static void Describe(engine::TypeBuilder<OnFreeLook>& t);

    void Update() override;

private:
    engine::Vec2 touchPosition() const { return touch.position; }
    bool wasDown_ = false;
};

}  // namespace game
