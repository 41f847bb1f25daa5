#pragma once

#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;

// One way the keyboard or a game controller works an on-screen control: while any of its
// keys (or controller buttons, which Input names "Gamepad a", "Gamepad start") is held, or
// its controller axis is beyond the threshold, a virtual finger holds the first of the named
// UI objects that takes a press right now. So the keys feed the same controls (and their
// `input` values) a finger does, and a control the game hides or shrinks away is skipped
// for the next name (the up key drives the gas pedal, or the lifter slider in lifter mode).
struct ControlBinding {
    enum class Action { Hold, Tap, Slider };
    std::vector<std::string> keys;
    std::string axis;        // "Gamepad leftx", "Gamepad triggerright"; empty: none
    float threshold = 0.5f;  // the axis counts when value / threshold > 1 (a negative threshold: leftwards)
    std::vector<std::string> targets;  // object names or "/paths", tried in order
    Action action = Action::Hold;
    float sliderValue = 1;  // for Slider: where the finger holds the slider
};

// Plays the bindings in phase 1 (after the window's events) as pointers of their own, and
// keeps the virtual axes "Horizontal" and "Vertical" from the arrows, WASD and the left stick.
class ControlBindings : public EngineSystem {
public:
    static constexpr int kFirstPointer = 100;

    explicit ControlBindings(std::vector<ControlBinding> bindings);
    // Reads bindings from JSON: [{"keys": [...], "axis": "...", "threshold": t, "targets":
    // [...], "action": "Hold"|"Tap"|"Slider", "sliderValue": v}, ...]; throws
    // std::runtime_error naming the entry and the fault.
    static std::vector<ControlBinding> FromJson(const Json& list);

    void Input() override;

private:
    struct Held {
        bool active = false;
        int pointerId = 0;
    };
    bool Wanted(const ControlBinding& binding) const;
    GameObject* PressableTarget(const ControlBinding& binding) const;
    void Begin(std::size_t index);
    void End(std::size_t index);

    std::vector<ControlBinding> bindings_;
    std::vector<Held> held_;
};

}  // namespace engine
