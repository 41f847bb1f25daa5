/*
 * Works out the tint and scale a control is drawn with. StateOf derives one state from the control
 * and two file-wide inputs, the hover point and the focus query, which their setters replace.
 * TintOf and ScaleOf ask for that state on each call, so nothing is stored per control.
 */
#include "engine/ui/SelectableLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

std::optional<Vec2> hoverPoint;
std::function<bool(const Selectable&)> focusQuery;

}  // namespace

void SelectableLook::Describe(TypeBuilder<SelectableLook>& t) {
    t.field("normalColor", &SelectableLook::normalColor)
        .field("hoveredColor", &SelectableLook::hoveredColor)
        .field("pressedColor", &SelectableLook::pressedColor)
        .field("disabledColor", &SelectableLook::disabledColor)
        .field("focusedColor", &SelectableLook::focusedColor)
        .field("pressedScale", &SelectableLook::pressedScale)
        .field("focusedScale", &SelectableLook::focusedScale);
}

// The first test that holds wins, so a pressed control under the mouse shows Pressed, and a
// forbidden one shows Disabled even while its press count is above zero.
SelectableLook::State SelectableLook::StateOf(const Selectable& control) {
    if (!control.IsInteractable()) return State::Disabled;
    if (control.isPressed()) return State::Pressed;
    // Calling an empty std::function throws, so it is tested first.
    if (focusQuery && focusQuery(control)) return State::Focused;
    if (hoverPoint && RectTransform::CanvasRect(control.gameObject()).Contains(*hoverPoint)) return State::Hovered;
    return State::Normal;
}

Color SelectableLook::TintOf(const Selectable& control, const SelectableLook* look) {
    State state = StateOf(control);
    // Without a look only a press changes the colour: red, green and blue drop to 0.85 and alpha
    // stays 1.
    if (!look) {
        float shade = state == State::Pressed ? kDefaultPressedShade : 1.0f;
        return {shade, shade, shade, 1};
    }
    switch (state) {
        case State::Disabled: return look->disabledColor;
        case State::Pressed: return look->pressedColor;
        case State::Focused: return look->focusedColor;
        case State::Hovered: return look->hoveredColor;
        case State::Normal: break;
    }
    return look->normalColor;
}

float SelectableLook::ScaleOf(const Selectable& control, const SelectableLook* look) {
    State state = StateOf(control);
    if (state == State::Pressed) return look ? look->pressedScale : kDefaultPressedScale;
    if (state == State::Focused && look) return look->focusedScale;
    return 1;
}

void SelectableLook::SetHoverPoint(std::optional<Vec2> canvasPoint) { hoverPoint = canvasPoint; }

void SelectableLook::SetFocusQuery(std::function<bool(const Selectable&)> query) { focusQuery = std::move(query); }

}  // namespace engine
