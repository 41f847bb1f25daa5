/*
 * Scrolls a content element within a view rectangle, by dragging or by a normalized position per
 * axis (0 is x, 1 is y). A drag starts by noting the pointer and the content's position, each move
 * places the content relative to those notes and clamps it, and ending the drag or disabling the
 * component frees the pointer. Lengths are compared in canvas space, while moves are written to
 * localPosition in the parent's units, hence the divisions by scale.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
namespace {

float Min(const UiRect& rect, int axis) { return axis == 0 ? rect.x : rect.y; }
float Length(const UiRect& rect, int axis) { return axis == 0 ? rect.width : rect.height; }

}  // namespace

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .readonly("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedPosition(0); }

void ScrollRect::SetHorizontalNormalizedPosition(float position) { SetNormalizedPosition(position, 0); }

float ScrollRect::verticalNormalizedPosition() const { return NormalizedPosition(1); }

void ScrollRect::SetVerticalNormalizedPosition(float position) { SetNormalizedPosition(position, 1); }

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    // One pointer owns the drag at a time, so a second finger cannot make the content jump.
    if (dragPointer_ || !isActiveAndEnabled()) return;
    // Measured from the press, so the content keeps under the finger across the drag threshold.
    dragStartContent_ = content->transform().localPosition();
    dragStartPointer_ = event.pressPosition;
    dragPointer_ = event.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    if (dragPointer_ != event.pointerId || !isActiveAndEnabled()) return;
    Transform& moved = content->transform();
    Vec2 scale = RectTransform::ParentFrameOf(moved.gameObject()).scale;
    Vec2 travel = event.position - dragStartPointer_;
    Vec3 local = moved.localPosition();
    // Computed from the start of the drag, not added up per event, so content held at an edge by
    // the clamp meets the finger again when it returns.
    if (horizontal && HiddenLength(0) > 0 && scale.x != 0) local.x = dragStartContent_.x + travel.x / scale.x;
    if (vertical && HiddenLength(1) > 0 && scale.y != 0) local.y = dragStartContent_.y + travel.y / scale.y;
    moved.SetLocalPosition(local);
    ClampContent();
}

void ScrollRect::OnEndDrag(PointerEventData& event) {
    if (dragPointer_ == event.pointerId) dragPointer_.reset();
}

// Without this, a drag cut short by disabling would keep other pointers out.
void ScrollRect::OnDisable() { dragPointer_.reset(); }

UiRect ScrollRect::ViewRect() const {
    RectTransform* view = viewport.Get();
    return RectTransform::CanvasRect(view ? view->gameObject() : gameObject());
}

float ScrollRect::NormalizedPosition(int axis) const {
    RectTransform* scrolled = content.Get();
    if (!scrolled) return 0;
    UiRect view = ViewRect();
    UiRect area = RectTransform::CanvasRect(scrolled->gameObject());
    float hidden = Length(area, axis) - Length(view, axis);
    // There is no hidden length to divide by, so the answer is 1 if the content starts before the
    // view and 0 otherwise.
    if (hidden <= 0) return Min(view, axis) > Min(area, axis) ? 1.0f : 0.0f;
    // With a view from 0 to 100 and content from -50 to 250, hidden is 200 and the result 50 / 200
    // = 0.25.
    return (Min(view, axis) - Min(area, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float position, int axis) {
    float hidden = HiddenLength(axis);
    if (hidden <= 0) return;
    UiRect view = ViewRect();
    UiRect area = RectTransform::CanvasRect(content->gameObject());
    // Position 0 lines up the left or bottom edges, 1 the right or top ones.
    float wantedMin = Min(view, axis) - Clamp01(position) * hidden;
    MoveContent(wantedMin - Min(area, axis), axis);
}

void ScrollRect::MoveContent(float offset, int axis) {
    Transform& moved = content->transform();
    float scale = RectTransform::ParentFrameOf(moved.gameObject()).scale[axis];
    if (scale == 0) return;
    Vec3 local = moved.localPosition();
    local[axis] += offset / scale;
    moved.SetLocalPosition(local);
}

float ScrollRect::HiddenLength(int axis) const {
    float hidden = Length(RectTransform::CanvasRect(content->gameObject()), axis) - Length(ViewRect(), axis);
    return hidden > 0 ? hidden : 0;
}

void ScrollRect::ClampContent() {
    UiRect view = ViewRect();
    UiRect area = RectTransform::CanvasRect(content->gameObject());
    for (int axis = 0; axis < 2; ++axis) {
        if (Length(area, axis) <= Length(view, axis)) continue;
        float viewMin = Min(view, axis);
        float viewMax = viewMin + Length(view, axis);
        float areaMin = Min(area, axis);
        float areaMax = areaMin + Length(area, axis);
        // Content longer than the view can leave a gap at one end only, so one correction per axis
        // is enough.
        if (areaMin > viewMin) MoveContent(viewMin - areaMin, axis);
        else if (areaMax < viewMax) MoveContent(viewMax - areaMax, axis);
    }
}

}  // namespace engine
