#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace app {

// One timed event of an input script; `at` is in unscaled seconds since start-up.
struct InputEvent {
    enum class Kind { Tap, Press, Release, Drag, Slider, Invoke, Key, Stick, Focus };
    Kind kind = Kind::Tap;
    double at = 0;
    std::string path;    // UI object for tap, press, release, drag and slider
    engine::Vec2 drag{0, 0};
    float value = 0;     // slider value
    std::string type;    // invoke: component type
    std::string method;  // invoke: registered method
    engine::Json argument;
    std::string key;     // key: SDL key name, or "Gamepad <button>" for a pad button; stick: "Gamepad <axis>"
    bool down = false;   // key: pressed; focus: gained
};

// Besides the pointer events, `{"at": 6, "key": "Return", "down": true}` works a key,
// `{"at": 6, "pad": "dpdown", "down": true}` a game controller button (SDL's names: a, b,
// start, dpup, ...) and `{"at": 6, "stick": {"axis": "leftx", "value": -1}}` a controller axis
// (leftx, lefty, rightx, righty, lefttrigger, righttrigger; -1..1, triggers 0..1), each as the
// window would hand it to the input layer. `{"at": 3, "focus": "lost"}` (or "gained") hands the
// engine the application focus a window would on losing or regaining the player, so the focus
// pause runs without a window.
//
// Parses a script (a JSON array of events) and checks every invoke against the type
// registry; returns the events in time order, or an error line.
struct ScriptParse {
    std::vector<InputEvent> events;
    std::string error;
};
ScriptParse ParseInputScript(const std::string& text);
ScriptParse LoadInputScript(const std::string& path);

// Plays a script through the UI event system as a finger would, in phase 1 of each frame.
// Add it before the event system so that its pointer actions are delivered the same frame.
class InputPlayer : public engine::EngineSystem {
public:
    explicit InputPlayer(std::vector<InputEvent> events);
    void Input() override;
    // Set when an event named an object that does not exist; the run ends with code 2.
    const std::string& Failure() const { return failure_; }
    bool Finished() const;

private:
    struct Gesture {
        int pointerId;
        engine::Vec2 start;
        engine::Vec2 offset;
        int step = 0;
        int steps = 0;  // 0: a held finger, released by a "release" event
    };

    void Run(const InputEvent& event);
    void RunInvoke(const InputEvent& event);
    bool Locate(const InputEvent& event, engine::Vec2& point);
    void AdvanceGestures();
    void Fail(const InputEvent& event, const std::string& why);

    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
    int nextPointer_ = 1;
    std::map<std::string, Gesture> held_;      // by path: press and slider fingers
    std::vector<Gesture> moving_;               // taps and drags in progress
    std::string failure_;
};

}  // namespace app
