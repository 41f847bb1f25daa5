/*
 * MeshOn and MeshOff each switch the renderer and then schedule the other, a loop that Start
 * opens. The strings given to Invoke match the names registered in Describe and must change with
 * them.
 */
#include "game/objects/BlinkEffect.h"

#include "engine/core/Errors.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

constexpr float kHalfPeriod = 0.5f;

engine::MeshRenderer& RendererOf(const engine::Component& self) {
    auto* renderer = self.GetComponent<engine::MeshRenderer>();
    // Thrown before the next switch is scheduled, so a missing renderer also ends the loop.
    if (!renderer) throw engine::MissingReference(self.gameObject().Path() + " has no MeshRenderer");
    return *renderer;
}

}  // namespace

void BlinkEffect::Describe(engine::TypeBuilder<BlinkEffect>& t) {
    t.method("MeshOn", &BlinkEffect::MeshOn).method("MeshOff", &BlinkEffect::MeshOff);
}

void BlinkEffect::Start() { MeshOn(); }

void BlinkEffect::MeshOn() {
    RendererOf(*this).SetEnabled(true);
    Invoke("MeshOff", kHalfPeriod);
}

void BlinkEffect::MeshOff() {
    RendererOf(*this).SetEnabled(false);
    Invoke("MeshOn", kHalfPeriod);
}

}  // namespace game
