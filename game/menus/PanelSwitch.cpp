/*
 * Sets the active state of the component's own object; Describe registers both methods for button
 * bindings.
 */
#include "game/menus/PanelSwitch.h"

#include "engine/core/GameObject.h"

namespace game {

void PanelSwitch::Describe(engine::TypeBuilder<PanelSwitch>& t) {
    t.method("Open", &PanelSwitch::Open).method("Close", &PanelSwitch::Close);
}

void PanelSwitch::Open() { gameObject().SetActive(true); }

void PanelSwitch::Close() { gameObject().SetActive(false); }

}  // namespace game
