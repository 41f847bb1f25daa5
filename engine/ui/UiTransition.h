#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// A short entrance each time its object is shown: the subtree fades in from `fromAlpha` and
// slides in from `offset` canvas units away, over `duration` unscaled seconds (so it plays on a
// paused game too), easing out. Like SelectableLook it changes only what is drawn; hits, rects
// and the state dump keep the final layout from the first frame.
class UiTransition : public Behaviour {
public:
    float duration = 0.25f;
    float fromAlpha = 0;
    Vec2 offset{0, 0};
    float fromScale = 1;

    static void Describe(TypeBuilder<UiTransition>& t);
    void OnEnable() override;

    // Returns 0 at the start of the entrance and 1 once it is over (eased).
    float Progress() const;
    // The alpha, offset and scale to draw with now.
    float Alpha() const;
    Vec2 Offset() const;
    float Scale() const;

    // The eased share of an entrance `elapsed` seconds into `duration` (0..1, cubic ease-out).
    static float Eased(float elapsed, float duration);

private:
    double shownAt_ = -1;
};

}  // namespace engine
