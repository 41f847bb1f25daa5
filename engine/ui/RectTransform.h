#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// An axis-aligned rectangle in canvas space (origin bottom-left, y up). Edges count as inside.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    // True when the point lies inside the rectangle or on its edge.
    bool Contains(Vec2 p) const;
    // Returns the middle of the rectangle.
    Vec2 Center() const;
};

// Where a UI object sits in canvas space: its pivot's canvas position, its size in its own
// units, its pivot, and the canvas units per local unit accumulated over its parents.
struct UiFrame {
    Vec2 pivotPoint{0, 0};
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 scale{1, 1};
    // Returns the frame's rectangle in canvas space.
    UiRect Rect() const;
};

// The layout of a UI element relative to its parent's rect, with editor semantics: anchors
// and pivot in 0..1 of the parent's and its own size. The object's Transform localPosition
// stays the single truth (the pivot's offset from the parent's pivot), so anything that moves
// localPosition, tweens included, moves the element; anchoredPosition is derived from it.
// For the same reason, writing the anchor or pivot fields keeps localPosition (SetAnchors keeps
// anchoredPosition, as the editor does), and resizing a parent leaves its children in place.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    static void Describe(TypeBuilder<RectTransform>& t);
    void Awake() override;

    // Returns the pivot's offset from the anchor reference point in the parent's rect.
    Vec2 anchoredPosition() const;
    // Moves the object (its localPosition) so that the pivot sits at the offset from the anchors.
    void SetAnchoredPosition(Vec2 position);
    // Returns sizeDelta plus the anchors' share of the parent's size.
    Vec2 size() const;
    // Sets the anchors, keeping anchoredPosition, so the rect follows the anchors.
    void SetAnchors(Vec2 min, Vec2 max);
    // Returns the point of the parent's rect (relative to the parent's pivot) that
    // anchoredPosition is measured from.
    Vec2 AnchorReference(const UiFrame& parentFrame) const;
    // Returns this element's frame given its parent's frame.
    UiFrame FrameIn(const UiFrame& parentFrame) const;

    // Returns the canvas-space rect of any UI object (parents' positions and scales applied,
    // rotation ignored); an object without a RectTransform gives an empty rect at its
    // parent's centre.
    static UiRect CanvasRect(const GameObject& object);
    // Returns the canvas-space frame of any object, walking down from its scene root.
    static UiFrame FrameOf(const GameObject& object);
    // Returns the frame that `object`'s localPosition is measured in: its parent's frame, or
    // the screen for a root object.
    static UiFrame ParentFrameOf(const GameObject& object);
    // Returns the frame of the whole screen (Canvas::ScreenSize(), pivot in the middle).
    static UiFrame ScreenFrame();
    // Returns the frame of `object` given its parent's; `insideCanvas` says whether a parent
    // carries a Canvas and becomes true when `object` starts the root canvas.
    static UiFrame StepFrame(const UiFrame& parentFrame, const GameObject& object, bool& insideCanvas);

private:
    // A value set before Awake is applied again at Awake, when the whole scene file (parents'
    // sizes, this element's anchors and pivot) has been read, whatever order the fields came in.
    // An element whose file gives no position sits at its anchors, anchoredPosition (0, 0).
    struct PendingPosition {
        Vec2 anchored;
        Vec3 writtenLocal;
    };
    bool awoken_ = false;
    std::optional<PendingPosition> pending_ = PendingPosition{{0, 0}, {0, 0, 0}};
};

}  // namespace engine
