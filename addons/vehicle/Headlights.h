#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"

namespace vehicle {

// Switches a vehicle's headlamp on when the day is dark: while the sun (the brightest
// directional light) shines weaker than `darkBelow`, or there is none, `lamp` is enabled; in
// daylight it is off. A storm that swaps the daylight for a dim storm light turns every
// vehicle's lamps on without knowing of them.
class Headlights : public engine::Component {
public:
    engine::Ref<engine::Light> lamp;  // authored: a spot light ahead of the vehicle
    float darkBelow = 0.8f;

    static void Describe(engine::TypeBuilder<Headlights>& t);
    // Whether lamps are on under this sun (nullptr: no sun at all).
    bool IsDark(const engine::Light* sun) const;

    void LateUpdate() override;
};

}  // namespace vehicle
