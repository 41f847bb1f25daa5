/*
 * Turns the time since the object was last enabled into the alpha, offset and scale to draw with,
 * reading the clock anew on each call, so nothing has to be advanced per frame.
 */
#include "engine/ui/UiTransition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void UiTransition::Describe(TypeBuilder<UiTransition>& t) {
    t.field("duration", &UiTransition::duration)
        .field("fromAlpha", &UiTransition::fromAlpha)
        .field("offset", &UiTransition::offset)
        .field("fromScale", &UiTransition::fromScale);
}

void UiTransition::OnEnable() { shownAt_ = Time::unscaledTimeAsDouble(); }

float UiTransition::Eased(float elapsed, float duration) {
    // Written as negated tests so that NaN, like a zero or negative duration, counts as finished.
    // Halfway through, rest is 0.5 and the result is 1 - 0.125 = 0.875.
    if (!(duration > 0) || !(elapsed < duration)) return 1;
    float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    float rest = 1 - t;
    return 1 - rest * rest * rest;
}

float UiTransition::Progress() const {
    // Not enabled yet: the final look applies.
    if (shownAt_ < 0) return 1;
    return Eased(static_cast<float>(Time::unscaledTimeAsDouble() - shownAt_), duration);
}

float UiTransition::Alpha() const {
    float p = Progress();
    return std::clamp(fromAlpha + (1 - fromAlpha) * p, 0.0f, 1.0f);
}

Vec2 UiTransition::Offset() const { return offset * (1 - Progress()); }

float UiTransition::Scale() const { return fromScale + (1 - fromScale) * Progress(); }

}  // namespace engine
