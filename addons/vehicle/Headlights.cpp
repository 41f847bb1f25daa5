/*
 * Compares the sun with the threshold each frame and touches the lamp only when its enabled state
 * differs, so an unchanged sky causes no switching.
 */
#include "addons/vehicle/Headlights.h"

namespace vehicle {

void Headlights::Describe(engine::TypeBuilder<Headlights>& t) {
    t.field("lamp", &Headlights::lamp).field("darkBelow", &Headlights::darkBelow);
}

bool Headlights::IsDark(const engine::Light* sun) const { return !sun || sun->intensity < darkBelow; }

void Headlights::LateUpdate() {
    const bool on = IsDark(engine::Light::Sun());
    if (lamp->enabled() != on) lamp->SetEnabled(on);
}

}  // namespace vehicle
