/*
 * Turns anchors, pivot, size and local position into canvas-space rectangles. FrameOf collects the
 * object's parents, then steps from the scene root down, working out each frame from the one
 * above; frames are not cached, so a change to a parent shows at the next call. Setting an
 * anchored position writes localPosition, and reading it subtracts the anchor reference again.
 * Until Awake the requested value is also kept aside, since anchors and parents' sizes may still
 * change.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool UiRect::Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

Vec2 UiRect::Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

UiRect UiFrame::Rect() const {
    Vec2 extent = size * scale;
    // With pivotPoint 50, pivot 0, size 100 and scale -1, corner is 50 and opposite -50, giving x
    // = -50 and width 100.
    Vec2 corner = pivotPoint - pivot * extent;
    Vec2 opposite = corner + extent;
    // A negative scale mirrors the rect about the pivot; the rect itself stays positive.
    return {std::fmin(corner.x, opposite.x), std::fmin(corner.y, opposite.y), std::fabs(extent.x),
            std::fabs(extent.y)};
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
}

void RectTransform::Awake() {
    awoken_ = true;
    // A localPosition changed since the value was noted wins over it; otherwise the offset is
    // computed again with the anchors as they are now.
    if (pending_ && transform().localPosition() == pending_->writtenLocal) SetAnchoredPosition(pending_->anchored);
    pending_.reset();
}

Vec2 RectTransform::anchoredPosition() const {
    const Vec3& local = transform().localPosition();
    if (pending_ && local == pending_->writtenLocal) return pending_->anchored;
    return Vec2(local) - AnchorReference(ParentFrameOf(gameObject()));
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    Transform& own = transform();
    Vec2 pivotOffset = position + AnchorReference(ParentFrameOf(gameObject()));
    Vec3 local = own.localPosition();
    local.x = pivotOffset.x;
    local.y = pivotOffset.y;
    own.SetLocalPosition(local);
    if (!awoken_) pending_ = PendingPosition{position, local};
}

Vec2 RectTransform::size() const { return sizeDelta + (anchorMax - anchorMin) * ParentFrameOf(gameObject()).size; }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Read before the anchors change, because the result depends on them.
    Vec2 kept = anchoredPosition();
    anchorMin = min;
    anchorMax = max;
    SetAnchoredPosition(kept);
}

Vec2 RectTransform::AnchorReference(const UiFrame& parentFrame) const {
    Vec2 parentMin = -parentFrame.pivot * parentFrame.size;
    // For a parent 200 wide with pivot 0.5, parentMin is -100; anchors 0 and 1 with an own pivot
    // of 0.25 give -100 + 200 * 0.25 = -50.
    return parentMin + parentFrame.size * (anchorMin + (anchorMax - anchorMin) * pivot);
}

UiFrame RectTransform::FrameIn(const UiFrame& parentFrame) const {
    const Transform& own = transform();
    UiFrame frame;
    frame.pivotPoint = parentFrame.pivotPoint + parentFrame.scale * Vec2(own.localPosition());
    // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give 180.
    frame.size = sizeDelta + (anchorMax - anchorMin) * parentFrame.size;
    frame.pivot = pivot;
    frame.scale = parentFrame.scale * Vec2(own.localScale());
    return frame;
}

UiRect RectTransform::CanvasRect(const GameObject& object) { return FrameOf(object).Rect(); }

UiFrame RectTransform::FrameOf(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
    UiFrame frame = ScreenFrame();
    bool insideCanvas = false;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) frame = StepFrame(frame, **it, insideCanvas);
    return frame;
}

UiFrame RectTransform::ParentFrameOf(const GameObject& object) {
    return object.parent() ? FrameOf(*object.parent()) : ScreenFrame();
}

UiFrame RectTransform::ScreenFrame() {
    UiFrame frame;
    frame.size = Canvas::ScreenSize();
    frame.pivotPoint = frame.size * 0.5f;
    return frame;
}

UiFrame RectTransform::StepFrame(const UiFrame& parentFrame, const GameObject& object, bool& insideCanvas) {
    // The first canvas from the root down replaces the frame built so far; a nested canvas is laid
    // out like other elements.
    if (!insideCanvas) {
        if (const Canvas* canvas = object.GetComponent<Canvas>()) {
            insideCanvas = true;
            return canvas->RootFrame();
        }
    }
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) return rect->FrameIn(parentFrame);
    UiFrame frame;
    // The size stays zero, so children's anchors all meet at this point and add nothing to their
    // size.
    frame.pivotPoint = parentFrame.Rect().Center();
    frame.scale = parentFrame.scale * Vec2(object.transform().localScale());
    return frame;
}

}  // namespace engine
