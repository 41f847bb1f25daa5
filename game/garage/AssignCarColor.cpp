/*
 * Copies the body colour from the process-wide flags once; a change to the flag after Start does
 * not reach this material.
 */
#include "game/garage/AssignCarColor.h"

#include "engine/render/Renderer.h"
#include "game/core/Manager.h"

namespace game {

void AssignCarColor::Start() {
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (!renderer) throw engine::MissingReference("no renderer on " + gameObject().Path());
    renderer->material()->SetColor(Manager::Instance().bodyMainColor);
}

}  // namespace game
