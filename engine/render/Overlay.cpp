/*
 * Gathers the items drawn above the canvases in one static state that the functions here share.
 * Label and Add fill a pending list while the overlay is active, and Collect joins the provider's
 * items and that list into the shown list. Click tests the shown list, so a press is matched
 * against the last collected frame, not against labels still pending.
 */
#include "engine/render/Overlay.h"

namespace engine {
namespace {

struct OverlayState {
    std::vector<OverlayItem> labels;
    std::vector<OverlayItem> shown;
    std::function<void(std::vector<OverlayItem>&)> provider;
    bool active = false;
};

OverlayState& State() {
    static OverlayState state;
    return state;
}

}  // namespace

void Overlay::Label(const UiRect& rect, std::string text, Color color, int fontSize) {
    OverlayState& state = State();
    if (!state.active) return;
    OverlayItem item;
    item.rect = rect;
    item.text = std::move(text);
    item.textColor = color;
    item.fontSize = fontSize;
    state.labels.push_back(std::move(item));
}

void Overlay::Add(OverlayItem item) {
    OverlayState& state = State();
    if (!state.active) return;
    item.onClick = nullptr;  // frame items only show; presses stay with the UI
    state.labels.push_back(std::move(item));
}

void Overlay::SetProvider(std::function<void(std::vector<OverlayItem>&)> provider) {
    State().provider = std::move(provider);
}

// The returned reference is to the shared shown list, so its items last only until the next
// Collect or Reset.
const std::vector<OverlayItem>& Overlay::Collect() {
    OverlayState& state = State();
    state.shown.clear();
    if (state.provider) state.provider(state.shown);
    for (auto& label : state.labels) state.shown.push_back(std::move(label));
    state.labels.clear();
    return state.shown;
}

bool Overlay::Click(Vec2 canvasPoint) {
    // Copied first: a handler may change the provider's items.
    std::function<void()> handler;
    const auto& shown = State().shown;
    // Goes backwards because later items lie on top. Items without onClick are passed over, so a
    // label does not block a clickable item beneath it.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (it->onClick && it->rect.Contains(canvasPoint)) {
            handler = it->onClick;
            break;
        }
    }
    if (!handler) return false;
    handler();
    return true;
}

void Overlay::SetActive(bool active) {
    State().active = active;
    if (!active) State().labels.clear();
}

void Overlay::Reset() { State() = OverlayState{}; }

}  // namespace engine
