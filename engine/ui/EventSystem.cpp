/*
 * Turns queued pointer actions into press, drag, release and click callbacks on scene objects.
 * Input drains the queue into Deliver, which keeps one event record per pressed pointer and passes
 * it to Press, Move or Release. Those find the topmost object by a raycast over the loaded scenes,
 * climb from it to the nearest object that handles a callback, and call its components. A record
 * lives from Down to Up, and its targets are chosen at the press, so later moves go to the same
 * drag target wherever the pointer is.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using PointerHook = void (Component::*)(PointerEventData&);

// True when the component is active and enabled and its type handles the callback.
bool Handles(const Component& component, unsigned callbackFlag) {
    // Looks up the component's dynamic type; a type missing from the registry handles nothing.
    const TypeInfo* type = TypeRegistry::Get().Find(std::type_index(typeid(component)));
    return type && type->Has(callbackFlag) && component.isActiveAndEnabled();
}

// Calls the hook on every handling component of the object, each on its own guard, so a
// failing handler leaves the others and the rest of the event alone.
void Execute(GameObject* object, unsigned callbackFlag, PointerHook hook, const char* operation,
             PointerEventData& data) {
    if (!object) return;
    // The handlers are gathered before the first call, because a hook may add or remove components
    // and upset a loop over the live list. A component added by a hook does not get this event.
    std::vector<Ref<Component>> handlers;
    for (const auto& component : object->components()) {
        if (Handles(*component, callbackFlag)) handlers.emplace_back(component.get());
    }
    for (const Ref<Component>& handler : handlers) {
        Component* component = handler.Get();
        // An earlier handler may have destroyed or disabled this one.
        if (!component || !component->isActiveAndEnabled()) continue;
        Engine::Guard(component, operation, [&] { (component->*hook)(data); });
    }
}

// Where the walk over a scene tree stands: inside a canvas or not, and that canvas's order.
struct Walk {
    bool insideCanvas = false;
    int sortingOrder = 0;
};

// A hit with what decides its rank: the canvas order first, then drawIndex, which is larger for
// objects drawn later.
struct Candidate {
    GameObject* object;
    int sortingOrder;
    std::size_t drawIndex;
};

// True when something on the object stops hits in its whole subtree.
bool BlocksSubtree(const GameObject& object, bool insideCanvas) {
    // Outside any canvas a disabled Canvas is not looked at, while a CanvasGroup counts in both
    // cases.
    if (insideCanvas) {
        for (const Canvas* canvas : object.GetComponents<Canvas>()) {
            if (!canvas->enabled()) return true;
        }
    }
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (group->enabled() && !group->blocksRaycasts) return true;
    }
    return false;
}

// True when an enabled RectMask2D on the object clips the point away.
bool MaskedOut(const GameObject& object, const UiRect& rect, Vec2 point) {
    for (const RectMask2D* mask : object.GetComponents<RectMask2D>()) {
        if (mask->enabled() && !rect.Contains(point)) return true;
    }
    return false;
}

// An object without an enabled raycast target takes no hit itself, yet its children are still
// tested by Collect.
bool TakesHit(const GameObject& object, const UiRect& rect, Vec2 point) {
    if (!rect.Contains(point)) return false;
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->raycastTarget && graphic->enabled()) return true;
    }
    return false;
}

// Visits a subtree in draw order, collecting the objects that take a hit at the point.
void Collect(GameObject& object, const UiFrame& parentFrame, Walk walk, Vec2 point, std::vector<Candidate>& hits,
             std::size_t& drawIndex) {
    if (!object.activeInHierarchy()) return;
    bool wasInsideCanvas = walk.insideCanvas;
    UiFrame frame = RectTransform::StepFrame(parentFrame, object, walk.insideCanvas);
    // Taken just where the walk enters a canvas, so a nested canvas does not change the order of
    // its subtree. Walk is passed by value, which keeps the change from reaching siblings.
    if (walk.insideCanvas && !wasInsideCanvas) walk.sortingOrder = object.GetComponent<Canvas>()->sortingOrder;
    if (BlocksSubtree(object, walk.insideCanvas)) return;
    if (frame.scale.x == 0 || frame.scale.y == 0) return;
    UiRect rect = frame.Rect();
    if (MaskedOut(object, rect, point)) return;
    // Counts through all scenes by reference. A parent gets its number before its children, so a
    // child outranks it in a tie.
    ++drawIndex;
    if (walk.insideCanvas && TakesHit(object, rect, point)) hits.push_back({&object, walk.sortingOrder, drawIndex});
    // Children are visited even when the point lies outside this object's rect; only a mask
    // confines them.
    for (const auto& child : object.children()) Collect(*child, frame, walk, point, hits, drawIndex);
}

}  // namespace

EventSystem* EventSystem::current() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->GetSystem<EventSystem>() : nullptr;
}

void EventSystem::Queue(PointerAction action) { queue_.push_back(action); }

void EventSystem::Input() {
    std::vector<PointerAction> due;
    // Swapping empties the queue first, so an action queued by a handler waits for the next Input
    // and cannot invalidate the loop below.
    due.swap(queue_);
    for (const PointerAction& action : due) Deliver(action);
}

void EventSystem::Deliver(const PointerAction& action) {
    auto found = pointers_.find(action.pointerId);
    // The record is held here and taken out of the table before a release, so handlers that
    // deliver actions of their own never see it half released.
    std::shared_ptr<PointerEventData> held = found != pointers_.end() ? found->second : nullptr;
    switch (action.kind) {
        case PointerAction::Kind::Down: {
            if (!action.synthetic) ++playerPresses_;
            // A second Down without an Up ends the earlier press at its last position, so its
            // handlers still get their release, and possibly a click, before the new press starts.
            if (held) {
                pointers_.erase(found);
                Release(*held, held->position);
            }
            auto data = std::make_shared<PointerEventData>();
            data->pointerId = action.pointerId;
            // Stored before Press runs, so that PointerData already finds the record from within
            // OnPointerDown. The local pointer keeps it alive should a handler release this
            // pointer meanwhile.
            pointers_[action.pointerId] = data;
            Press(*data, action.position);
            break;
        }
        case PointerAction::Kind::Move:
            // Moves of a pointer that is not pressed have no record and are dropped.
            if (held) Move(*held, action.position);
            break;
        case PointerAction::Kind::Up:
            if (held) {
                pointers_.erase(found);
                Release(*held, action.position);
            }
            break;
    }
}

GameObject* EventSystem::Raycast(Vec2 position) const {
    std::vector<GameObject*> hits = RaycastAll(position);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 position) const {
    std::vector<Candidate> candidates;
    Engine* engine = Engine::TryGet();
    if (!engine) return {};
    std::size_t drawIndex = 0;
    for (Scene* scene : engine->scenes().LoadedScenes()) {
        for (const auto& root : scene->roots()) {
            Collect(*root, RectTransform::ScreenFrame(), Walk{}, position, candidates, drawIndex);
        }
    }
    // Reverse drawing order: the topmost object comes first, which is the one Raycast returns.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.drawIndex > b.drawIndex;
    });
    std::vector<GameObject*> hits;
    hits.reserve(candidates.size());
    for (const Candidate& candidate : candidates) hits.push_back(candidate.object);
    return hits;
}

GameObject* EventSystem::FindHandler(GameObject* start, unsigned callbackFlag) {
    // Climbing lets a hit on a label reach the button that contains it. A null start gives
    // nullptr.
    for (GameObject* object = start; object; object = object->parent()) {
        for (const auto& component : object->components()) {
            if (Handles(*component, callbackFlag)) return object;
        }
    }
    return nullptr;
}

const PointerEventData* EventSystem::PointerData(int pointerId) const {
    auto found = pointers_.find(pointerId);
    return found != pointers_.end() ? found->second.get() : nullptr;
}

void EventSystem::UpdatePosition(PointerEventData& data, Vec2 position) const {
    // Needs the old position, so it comes before the assignment: from (100, 50) to (104, 53) the
    // delta is (4, 3).
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = {Raycast(position), position};
}

void EventSystem::Press(PointerEventData& data, Vec2 position) {
    data.position = position;
    data.pressPosition = position;
    data.delta = {0, 0};
    data.eligibleForClick = true;
    data.dragging = false;
    // Set before the callback below, so an OnPointerDown handler can clear it to have the drag
    // begin without the distance check.
    data.useDragThreshold = true;
    GameObject* hit = Raycast(position);
    data.pointerCurrentRaycast = {hit, position};
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    GameObject* pressHandler = FindHandler(hit, kHasPointerDown);
    GameObject* clickHandler = FindHandler(hit, kHasPointerClick);
    // Without a press handler the click handler stands in, so that it counts as pressed and gets
    // OnPointerUp if it handles that.
    data.pointerPress = pressHandler ? pressHandler : clickHandler;
    data.rawPointerPress = hit;
    data.pointerClick = clickHandler;
    data.pointerDrag = FindHandler(hit, kHasDrag);
    Execute(pressHandler, kHasPointerDown, &Component::OnPointerDown, "OnPointerDown", data);
}

void EventSystem::Move(PointerEventData& data, Vec2 position) {
    UpdatePosition(data, position);
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    if (!data.dragging) {
        // Measured from the press, not from the last move, so many small steps add up to a drag.
        bool pastThreshold = glm::distance(data.pressPosition, position) > kDragThreshold;
        if (data.useDragThreshold && !pastThreshold) return;
        Execute(data.pointerDrag.Get(), kHasDrag, &Component::OnBeginDrag, "OnBeginDrag", data);
        // Set after the call, so OnBeginDrag still sees dragging as false.
        data.dragging = true;
    }
    // A drag taken by another object than the press ends the press without a click.
    GameObject* pressed = data.pointerPress.Get();
    // Pressing a button inside a scrolling list and dragging the list is such a case. Clearing
    // pointerPress keeps Release from sending a second OnPointerUp. If one object takes both press
    // and drag, the click stays possible.
    if (pressed && pressed != data.pointerDrag.Get()) {
        Execute(pressed, kHasPointerUp, &Component::OnPointerUp, "OnPointerUp", data);
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    Execute(data.pointerDrag.Get(), kHasDrag, &Component::OnDrag, "OnDrag", data);
}

void EventSystem::Release(PointerEventData& data, Vec2 position) {
    if (position != data.position) {
        // A release elsewhere counts as a last move first, and can itself begin a drag or cancel
        // the click.
        Move(data, position);
    } else {
        data.delta = {0, 0};
        // Cast again although the pointer stood still, since the objects under it may have
        // changed.
        data.pointerCurrentRaycast = {Raycast(position), position};
    }
    Execute(data.pointerPress.Get(), kHasPointerUp, &Component::OnPointerUp, "OnPointerUp", data);
    GameObject* clickUnder = FindHandler(data.pointerCurrentRaycast.gameObject.Get(), kHasPointerClick);
    GameObject* clickTarget = data.pointerClick.Get();
    // A click needs the handler found at the press to be the one under the pointer now; leaving it
    // and coming back before the release still clicks.
    if (data.eligibleForClick && clickTarget && clickTarget == clickUnder) {
        Execute(clickTarget, kHasPointerClick, &Component::OnPointerClick, "OnPointerClick", data);
    }
    // Sent after any click, and only when OnBeginDrag was sent before.
    if (data.dragging) Execute(data.pointerDrag.Get(), kHasDrag, &Component::OnEndDrag, "OnEndDrag", data);
    data.eligibleForClick = false;
    data.dragging = false;
    // The targets are cleared last, as the calls above read them from the record.
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerClick.Reset();
    data.pointerDrag.Reset();
}

}  // namespace engine
