#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace minimap {

// Makes a marker breathe so it catches the eye: its scale swells by `grow` and its renderer's
// colour brightens and fades `period` times a second, on unscaled time (it keeps pulsing
// behind a pause panel, which makes no difference to play).
class Pulse : public engine::Behaviour {
public:
    float period = 1.2f;  // seconds per breath
    float grow = 0.12f;   // share of the scale added at the top of a breath
    float glow = 0.45f;   // share of the colour's alpha taken away at the bottom of a breath

    static void Describe(engine::TypeBuilder<Pulse>& t);

    void Awake() override;
    void Update() override;

private:
    engine::Vec3 baseScale_{1, 1, 1};
    engine::Color baseColor_{1, 1, 1, 1};
    bool hasColor_ = false;
    double phase_ = 0;
};

}  // namespace minimap
