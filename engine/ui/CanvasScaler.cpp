/*
 * Computes how many canvas units the drawable holds and moves existing layouts along when that
 * number changes. The drawable size and UI scale are process-wide state. Both setters clean their
 * input, return early if nothing changed, and otherwise pass the assignment to ChangeScreen, which
 * reads anchored positions before it and restores them after.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

int drawableWidth = 1280;
int drawableHeight = 720;
float currentUiScale = 1;

// Rect transforms keep local positions, which depend on the screen they were laid out on: on a
// new screen each gets its anchored position back, parents before children.
void ChangeScreen(const std::function<void()>& change) {
    Engine* engine = Engine::TryGet();
    const Vec2 before = CanvasScaler::ScreenSize();
    std::vector<std::pair<RectTransform*, Vec2>> kept;
    if (engine) {
        std::function<void(GameObject&)> visit = [&](GameObject& object) {
            // Read before the change, because the anchored position is derived from the local
            // position and the current screen; afterwards it would come out different.
            if (auto* rect = object.GetComponent<RectTransform>()) kept.emplace_back(rect, rect->anchoredPosition());
            for (const auto& child : object.children()) visit(*child);
        };
        for (Scene* scene : engine->scenes().LoadedScenes()) {
            for (const auto& root : scene->roots()) visit(*root);
        }
    }
    // Runs without an engine too; there are then just no layouts to restore.
    change();
    // Different pixels can give the same canvas: going from 1280x720 to 2560x1440 at scale 1 stays
    // at 1280x720 units, so nothing has to move.
    if (CanvasScaler::ScreenSize() == before) return;
    for (auto& [rect, anchored] : kept) rect->SetAnchoredPosition(anchored);
}

}  // namespace

float CanvasScaler::PixelsPerUnit(int pixelWidth, int pixelHeight, float uiScale) {
    const float w = static_cast<float>(std::max(pixelWidth, 1));
    const float h = static_cast<float>(std::max(pixelHeight, 1));
    const float fit = std::min(w / kReferenceScreen.x, h / kReferenceScreen.y);
    // The largest scale that still leaves the minimum screen.
    const float roomiest = std::min(w / kMinimumScreen.x, h / kMinimumScreen.y);
    // Not a number is replaced first, since std::clamp would let it through.
    const float wanted = fit * std::clamp(std::isnan(uiScale) ? 1.0f : uiScale, kMinimumUiScale, kMaximumUiScale);
    // On a 1280x720 drawable at scale 1.5, fit is 1 and wanted 1.5, but roomiest is about 1.143,
    // so that is returned and the canvas holds 1120x630 units. At 0.75 the wish stands and it
    // holds about 1707x960.
    return std::min(wanted, std::max(roomiest, fit));
}

Vec2 CanvasScaler::ScreenFor(int pixelWidth, int pixelHeight, float uiScale) {
    const float unit = PixelsPerUnit(pixelWidth, pixelHeight, uiScale);
    return {static_cast<float>(std::max(pixelWidth, 1)) / unit, static_cast<float>(std::max(pixelHeight, 1)) / unit};
}

void CanvasScaler::SetDrawableSize(int pixelWidth, int pixelHeight) {
    pixelWidth = std::max(pixelWidth, 1);
    pixelHeight = std::max(pixelHeight, 1);
    if (pixelWidth == drawableWidth && pixelHeight == drawableHeight) return;
    ChangeScreen([&] {
        drawableWidth = pixelWidth;
        drawableHeight = pixelHeight;
    });
}

void CanvasScaler::SetUiScale(float scale) {
    const float clamped = std::isnan(scale) ? 1.0f : std::clamp(scale, kMinimumUiScale, kMaximumUiScale);
    // Compares the clamped value, so asking for 2 when 1.5 is already set does nothing.
    if (clamped == currentUiScale) return;
    ChangeScreen([&] { currentUiScale = clamped; });
}

float CanvasScaler::uiScale() { return currentUiScale; }

Vec2 CanvasScaler::ScreenSize() { return ScreenFor(drawableWidth, drawableHeight, currentUiScale); }

// Assigns directly, without ChangeScreen: rect transforms that exist already keep their local
// positions.
void CanvasScaler::Reset() {
    drawableWidth = 1280;
    drawableHeight = 720;
    currentUiScale = 1;
}

}  // namespace engine
