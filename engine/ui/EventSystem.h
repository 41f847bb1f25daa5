#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Component;
class GameObject;

// One thing a pointer did, in canvas space.
struct PointerAction {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vec2 position{0, 0};
    // Set by the keyboard and controller layers that work controls through pointers of their
    // own; a press of any other pointer is the player using the mouse or a finger.
    bool synthetic = false;
};

// Turns pointer actions into the UI's pointer events. Each pointer (finger) has its own
// press and drag state. A press goes to the topmost graphic hit, and from it up the parents
// to the first object with an active, enabled handler; the release goes to the object that
// took the press; a click follows when the release is over the same click handler; a drag
// begins once the pointer has moved more than kDragThreshold from where it went down, and
// a drag taken by another object than the press cancels the press (no click).
class EventSystem : public EngineSystem {
public:
    static constexpr float kDragThreshold = 5;

    // Returns the running engine's event system, or nullptr.
    static EventSystem* current();

    // Queues an action for the next input phase.
    void Queue(PointerAction action);
    // Delivers an action now.
    void Deliver(const PointerAction& action);
    // Delivers the queued actions in order; actions queued meanwhile wait for the next frame.
    void Input() override;

    // Returns the topmost UI object that takes hits at a canvas point, or nullptr.
    GameObject* Raycast(Vec2 position) const;
    // Returns every UI object that takes hits at a canvas point, topmost first.
    std::vector<GameObject*> RaycastAll(Vec2 position) const;
    // Returns the nearest object from `start` up that has an active, enabled component whose
    // type handles `callbackFlag` (kHasPointerDown, ...), or nullptr.
    static GameObject* FindHandler(GameObject* start, unsigned callbackFlag);

    // Returns the state of a pointer that is down, or nullptr.
    const PointerEventData* PointerData(int pointerId) const;
    // True while the pointer is down.
    bool IsPointerDown(int pointerId) const { return PointerData(pointerId) != nullptr; }
    // Counts the presses of the mouse and of fingers (not of synthetic pointers) so far.
    unsigned long long playerPresses() const { return playerPresses_; }

private:
    void Press(PointerEventData& data, Vec2 position);
    void Move(PointerEventData& data, Vec2 position);
    void Release(PointerEventData& data, Vec2 position);
    void UpdatePosition(PointerEventData& data, Vec2 position) const;

    std::map<int, std::shared_ptr<PointerEventData>> pointers_;
    std::vector<PointerAction> queue_;
    unsigned long long playerPresses_ = 0;
};

}  // namespace engine
