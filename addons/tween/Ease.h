#pragma once

namespace tween {

// Easing curves. Each maps progress 0..1 to an interpolation factor with f(0) = 0 and
// f(1) = 1 exactly; OutElastic and OutBack overshoot 1 on the way.
enum class Ease {
    Linear,
    OutElastic,  // Penner's elastic-out, period 0.3, amplitude 1
    OutBack,     // Penner's back-out, overshoot 1.70158
    InOutSine,
    OutQuad,
    InQuad,
};

// Returns the factor of `ease` at progress `t` (clamped to 0..1).
float Evaluate(Ease ease, float t);

}  // namespace tween
