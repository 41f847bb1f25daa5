#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Lets a button show or hide the panel this component sits on (a button binding names a
// component's method, so a panel that is opened from a button carries one of these).
class PanelSwitch : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<PanelSwitch>& t);

    // Shows the panel.
    void Open();
    // Hides the panel.
    void Close();
};

}  // namespace game
