#pragma once

#include <optional>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A view that a finger drags its content across. The content stays clamped to the viewport
// (no elastic overshoot, no inertia): it never uncovers the viewport while it is larger than
// the viewport, and does not move along an axis where it is not.
class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // optional: the scroll rect's own rect when empty
    bool horizontal = true;
    bool vertical = false;

    static void Describe(TypeBuilder<ScrollRect>& t);

    // Returns the horizontal scroll position: 0 shows the content's left edge, 1 its right edge.
    float horizontalNormalizedPosition() const;
    // Scrolls horizontally to a position in 0..1.
    void SetHorizontalNormalizedPosition(float position);
    // Returns the vertical scroll position: 0 shows the content's bottom edge, 1 its top edge.
    float verticalNormalizedPosition() const;
    // Scrolls vertically to a position in 0..1.
    void SetVerticalNormalizedPosition(float position);
    // True while a pointer drags the content.
    bool isDragging() const { return dragPointer_.has_value(); }

    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnDisable() override;

private:
    UiRect ViewRect() const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float position, int axis);
    // Moves the content by a canvas-space offset along one axis.
    void MoveContent(float offset, int axis);
    // Returns how far the content reaches past the viewport along an axis (0 when it fits).
    float HiddenLength(int axis) const;
    void ClampContent();

    std::optional<int> dragPointer_;
    Vec2 dragStartPointer_{0, 0};
    Vec3 dragStartContent_{0, 0, 0};
};

}  // namespace engine
