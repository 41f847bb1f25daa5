#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Something drawn above every canvas in canvas space: a filled rectangle (or a sprite tinted
// by `fill`, nine-sliced when it has a border), a label, or both. An item with onClick takes a
// pointer press over it before the UI sees it.
struct OverlayItem {
    UiRect rect;
    Color fill = Color::Clear();
    std::string text;
    Color textColor = Color::White();
    int fontSize = 20;
    std::function<void()> onClick;
    std::shared_ptr<Sprite> sprite;
    Vec4 border{0, 0, 0, 0};  // sprite pixels: left, bottom, right, top
    float borderScale = 1;
    std::string font = "DejaVuSans";
    int alignment = 4;  // a TextAnchor: middle centre
};

// The overlay drawn after the canvases: labels added during the frame, and the standing items
// of a provider (the ad placeholders of the ads stand-in). Labels are kept only while a
// renderer draws frames, so a headless run without pictures never collects them.
class Overlay {
public:
    // Adds a label for the current frame.
    static void Label(const UiRect& rect, std::string text, Color color = Color::White(), int fontSize = 20);
    // Adds an item (a filled rectangle, say) for the current frame, drawn in turn with the labels.
    static void Add(OverlayItem item);
    // Sets the function that adds the standing items every frame (empty: none).
    static void SetProvider(std::function<void(std::vector<OverlayItem>&)> provider);
    // Returns this frame's items (provider first, then labels) and starts the next frame.
    static const std::vector<OverlayItem>& Collect();
    // Runs the onClick of the topmost item of the last collected frame under a canvas point;
    // returns whether one took the press.
    static bool Click(Vec2 canvasPoint);
    // Turns label keeping on or off (the renderer turns it on).
    static void SetActive(bool active);
    // Forgets labels, items and the provider.
    static void Reset();
};

}  // namespace engine
