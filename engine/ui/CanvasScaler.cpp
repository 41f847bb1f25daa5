#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int drawableWidth = 1280;
int drawableHeight = 720;
float currentUiScale = 1;

}  // namespace

float CanvasScaler::PixelsPerUnit(int pixelWidth, int pixelHeight, float uiScale) {
    const float w = static_cast<float>(std::max(pixelWidth, 1));
    const float h = static_cast<float>(std::max(pixelHeight, 1));
    const float fit = std::min(w / kReferenceScreen.x, h / kReferenceScreen.y);
    // The largest scale that still leaves the minimum screen.
    const float roomiest = std::min(w / kMinimumScreen.x, h / kMinimumScreen.y);
    const float wanted = fit * std::clamp(std::isnan(uiScale) ? 1.0f : uiScale, kMinimumUiScale, kMaximumUiScale);
    return std::min(wanted, std::max(roomiest, fit));
}

Vec2 CanvasScaler::ScreenFor(int pixelWidth, int pixelHeight, float uiScale) {
    const float unit = PixelsPerUnit(pixelWidth, pixelHeight, uiScale);
    return {static_cast<float>(std::max(pixelWidth, 1)) / unit, static_cast<float>(std::max(pixelHeight, 1)) / unit};
}

void CanvasScaler::SetDrawableSize(int pixelWidth, int pixelHeight) {
    drawableWidth = std::max(pixelWidth, 1);
    drawableHeight = std::max(pixelHeight, 1);
}

void CanvasScaler::SetUiScale(float scale) {
    currentUiScale = std::isnan(scale) ? 1.0f : std::clamp(scale, kMinimumUiScale, kMaximumUiScale);
}

float CanvasScaler::uiScale() { return currentUiScale; }

Vec2 CanvasScaler::ScreenSize() { return ScreenFor(drawableWidth, drawableHeight, currentUiScale); }

void CanvasScaler::Reset() {
    drawableWidth = 1280;
    drawableHeight = 720;
    currentUiScale = 1;
}

}  // namespace engine
