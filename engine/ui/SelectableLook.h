#pragma once

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Selectable;

// How a control on the same object looks in each of its states: a tint multiplied into every
// graphic of the control and its children, and a scale while it is held. It changes only what
// is drawn, never the control's colours, rect or hits, so game code and the state dump see the
// authored values. A control without a look still shrinks and darkens a little while pressed
// (DefaultPressed).
class SelectableLook : public Component {
public:
    enum class State { Normal, Hovered, Pressed, Disabled, Focused };

    Color normalColor = Color::White();
    Color hoveredColor{1.08f, 1.08f, 1.08f, 1};
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};
    Color disabledColor{0.6f, 0.6f, 0.62f, 0.6f};
    Color focusedColor{1.12f, 1.12f, 1.12f, 1};
    float pressedScale = 0.94f;
    float focusedScale = 1.04f;

    static void Describe(TypeBuilder<SelectableLook>& t);

    // The state a control shows now: disabled before pressed before focused before hovered.
    static State StateOf(const Selectable& control);
    // The tint and scale of `control` drawn now, from its look or the default press response.
    static Color TintOf(const Selectable& control, const SelectableLook* look);
    static float ScaleOf(const Selectable& control, const SelectableLook* look);

    // Where the mouse rests in canvas space (nullopt: no mouse over the window).
    static void SetHoverPoint(std::optional<Vec2> canvasPoint);
    // Answers whether a control holds the keyboard or gamepad focus; the event system that
    // moves the focus sets it (empty: nothing is ever focused).
    static void SetFocusQuery(std::function<bool(const Selectable&)> query);

    static constexpr float kDefaultPressedScale = 0.94f;
    static constexpr float kDefaultPressedShade = 0.85f;
};

}  // namespace engine
