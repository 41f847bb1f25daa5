#pragma once

#include "engine/core/Math.h"

namespace engine {

// Maps the drawable (pixels) onto canvas space. Layouts are authored for a reference screen of
// 1280x720 units; a drawable of another size or shape gets as many units as keep one unit at
// min(width / 1280, height / 720) pixels, so the short side stays authored and the long side
// gains room (1280x800 gives 1280x800 units, 2560x1080 gives 1707x720). The UI scale then
// enlarges every unit, as far as the canvas keeps at least kMinimumScreen units: layouts are
// made to fit that.
class CanvasScaler {
public:
    static inline const Vec2 kReferenceScreen{1280, 720};
    static inline const Vec2 kMinimumScreen{1120, 630};
    static constexpr float kMinimumUiScale = 0.75f;
    static constexpr float kMaximumUiScale = 1.5f;

    // Returns the pixels one canvas unit covers for a drawable and UI scale (1 = 100 %).
    static float PixelsPerUnit(int pixelWidth, int pixelHeight, float uiScale);
    // Returns the canvas screen, in units, for a drawable and UI scale.
    static Vec2 ScreenFor(int pixelWidth, int pixelHeight, float uiScale);

    // Sets the drawable's size in pixels (sizes below 1 count as 1). When that changes the
    // canvas screen, every rect transform of the loaded scenes keeps its anchored position, so
    // the layouts follow the new screen's edges (a resized window, a new UI scale).
    static void SetDrawableSize(int pixelWidth, int pixelHeight);
    // Sets the UI scale, clamped to kMinimumUiScale..kMaximumUiScale (not a number counts as 1),
    // with the same relayout.
    static void SetUiScale(float scale);
    // Returns the UI scale set.
    static float uiScale();
    // Returns the canvas screen of the current drawable and UI scale.
    static Vec2 ScreenSize();
    // Back to a 1280x720 drawable at 100 % (tests).
    static void Reset();
};

}  // namespace engine
