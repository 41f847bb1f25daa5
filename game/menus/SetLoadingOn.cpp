/*
 * Activates the referenced panel each time this component is enabled.
 */
#include "game/menus/SetLoadingOn.h"

namespace game {

void SetLoadingOn::Describe(engine::TypeBuilder<SetLoadingOn>& t) {
    t.field("loadingPanal", &SetLoadingOn::loadingPanal);
}

void SetLoadingOn::OnEnable() { loadingPanal->SetActive(true); }

}  // namespace game
