#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// What a pointer hit: the topmost UI object under it, and where (canvas space).
struct RaycastResult {
    Ref<GameObject> gameObject;
    Vec2 screenPosition{0, 0};
    // True when something was hit and it still exists.
    bool isValid() const { return static_cast<bool>(gameObject); }
};

// The state of one pointer (a finger or the mouse) as the event system hands it to the
// pointer hooks. Positions are in canvas space; the same record lives from press to release.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    Vec2 delta{0, 0};  // movement since the previous event of this pointer

    RaycastResult pointerCurrentRaycast;  // under the pointer now
    RaycastResult pointerPressRaycast;    // under the pointer when it went down
    Ref<GameObject> pointerPress;         // handles the press; gets the up
    Ref<GameObject> rawPointerPress;      // the object hit at the press, handler or not
    Ref<GameObject> pointerClick;         // gets the click if the up is over it
    Ref<GameObject> pointerDrag;          // gets begin drag, drag and end drag

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;  // a press handler may clear it to drag at the first move

    // True when the last event moved the pointer.
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
