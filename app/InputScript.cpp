/*
 * Turns a JSON text into a time-ordered list of input events and plays them back frame by frame.
 * ParseInputScript hands each array entry to ParseEvent, refuses the whole script at the first bad
 * one and sorts the rest by time. InputPlayer then walks that list with one index: key, stick,
 * focus and invoke events act at once, while pointer events become queued Down, Move and Up
 * actions for the UI event system. Fingers that wait for a release live in one map by path, taps
 * and drags in a list that moves on once a frame.
 */
#include "app/InputScript.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace app {
namespace {

using engine::Json;

// A drag is spread over a few frames, as a finger moves.
constexpr int kDragSteps = 6;
// Added to the current time when events are checked for being due. Frame times summed up in
// floating point can land a hair below the written time, such as 0.49999999999 for 0.5, and the
// event would otherwise slip to the next frame.
constexpr double kTimeEpsilon = 1e-9;

std::string Describe(const InputEvent& event) {
    std::ostringstream text;
    text << "the event at " << event.at << " s";
    return text.str();
}

// True for a JSON number a float holds (a larger one would be undefined to convert).
bool IsFloat(const Json& value) {
    return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

// Fills the event and returns "", or returns an error text and leaves the event half filled, so
// the caller must drop it. Each block below runs only while no error is set and counts itself in
// `actions`. With two actions the later block overwrites the kind, but the count check at the end
// refuses such an entry.
std::string ParseEvent(const Json& entry, InputEvent& event) {
    if (!entry.is_object()) return "an event must be a JSON object";
    if (!entry.contains("at") || !entry["at"].is_number() || entry["at"].get<double>() < 0) {
        return "an event needs \"at\": seconds (0 or more)";
    }
    event.at = entry["at"].get<double>();
    int actions = 0;
    // Shared by the three actions that are just a path. It counts the action before checking it,
    // and an empty path is tested first because front() on an empty string is undefined.
    auto needPath = [&](const char* key, InputEvent::Kind kind) -> std::string {
        ++actions;
        event.kind = kind;
        if (!entry[key].is_string()) return std::string("\"") + key + "\" needs an object path";
        event.path = entry[key].get<std::string>();
        if (event.path.empty() || event.path.front() != '/') return "paths start at the scene root: \"" + event.path + "\"";
        return "";
    };
    std::string error;
    if (entry.contains("tap")) error = needPath("tap", InputEvent::Kind::Tap);
    if (error.empty() && entry.contains("press")) error = needPath("press", InputEvent::Kind::Press);
    if (error.empty() && entry.contains("release")) error = needPath("release", InputEvent::Kind::Release);
    if (error.empty() && entry.contains("drag")) {
        ++actions;
        event.kind = InputEvent::Kind::Drag;
        const Json& drag = entry["drag"];
        if (!drag.is_object() || !drag.contains("path") || !drag["path"].is_string()) return "\"drag\" needs a \"path\"";
        event.path = drag["path"].get<std::string>();
        // Both axes are optional and a missing one counts as 0, so {"path": "/A", "dy": 120} drags
        // straight along y.
        for (const char* axis : {"dx", "dy"}) {
            if (drag.contains(axis) && !IsFloat(drag[axis])) return std::string("\"") + axis + "\" must be a number";
        }
        event.drag = {drag.value("dx", 0.0f), drag.value("dy", 0.0f)};
    }
    if (error.empty() && entry.contains("slider")) {
        ++actions;
        event.kind = InputEvent::Kind::Slider;
        const Json& slider = entry["slider"];
        if (!slider.is_object() || !slider.contains("path") || !slider["path"].is_string() || !slider.contains("value") ||
            !IsFloat(slider["value"])) {
            return "\"slider\" needs a \"path\" and a \"value\"";
        }
        event.path = slider["path"].get<std::string>();
        event.value = slider["value"].get<float>();
    }
    if (error.empty() && entry.contains("invoke")) {
        ++actions;
        event.kind = InputEvent::Kind::Invoke;
        if (!entry["invoke"].is_string()) return "\"invoke\" needs \"Type.Method\"";
        std::string target = entry["invoke"].get<std::string>();
        // The last dot splits the target: "ui.Menu.Open" gives type "ui.Menu" and method "Open".
        // ".Open" and "Menu." are refused since one half would be empty.
        std::size_t dot = target.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) {
            return "\"invoke\" needs \"Type.Method\", got \"" + target + "\"";
        }
        event.type = target.substr(0, dot);
        event.method = target.substr(dot + 1);
        // The names are checked here so that a typing error stops the script before it starts, not
        // in the middle of a run. The component types must therefore be registered before the
        // script is parsed.
        const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(event.type);
        if (!type) return "\"invoke\" names unknown type \"" + event.type + "\"";
        if (!type->FindMethod(event.method)) return "\"invoke\" names unknown method \"" + target + "\"";
        if (entry.contains("arg")) event.argument = entry["arg"];
    }
    if (error.empty() && entry.contains("key")) {
        ++actions;
        event.kind = InputEvent::Kind::Key;
        if (!entry["key"].is_string() || !entry.contains("down") || !entry["down"].is_boolean()) {
            return "\"key\" needs a key name and \"down\": true or false";
        }
        event.key = entry["key"].get<std::string>();
        event.down = entry["down"].get<bool>();
    }
    // A pad button becomes an ordinary key event with a prefixed name, so playback needs no case
    // of its own for it. The name goes through SDL's enum and back, which refuses unknown buttons
    // and stores SDL's own spelling: "dpdown" becomes "Gamepad dpdown".
    if (error.empty() && entry.contains("pad")) {
        ++actions;
        event.kind = InputEvent::Kind::Key;
        if (!entry["pad"].is_string() || !entry.contains("down") || !entry["down"].is_boolean()) {
            return "\"pad\" needs a controller button name and \"down\": true or false";
        }
        std::string button = entry["pad"].get<std::string>();
        SDL_GameControllerButton known = SDL_GameControllerGetButtonFromString(button.c_str());
        if (known == SDL_CONTROLLER_BUTTON_INVALID) return "\"pad\" names no controller button: \"" + button + "\"";
        event.key = std::string("Gamepad ") + SDL_GameControllerGetStringForButton(known);
        event.down = entry["down"].get<bool>();
    }
    if (error.empty() && entry.contains("stick")) {
        ++actions;
        event.kind = InputEvent::Kind::Stick;
        const Json& stick = entry["stick"];
        if (!stick.is_object() || !stick.contains("axis") || !stick["axis"].is_string() || !stick.contains("value") ||
            !IsFloat(stick["value"])) {
            return "\"stick\" needs an \"axis\" and a \"value\"";
        }
        std::string axis = stick["axis"].get<std::string>();
        SDL_GameControllerAxis known = SDL_GameControllerGetAxisFromString(axis.c_str());
        if (known == SDL_CONTROLLER_AXIS_INVALID) return "\"stick\" names no controller axis: \"" + axis + "\"";
        event.key = std::string("Gamepad ") + SDL_GameControllerGetStringForAxis(known);
        // A value outside the axis range is pulled in, not refused: 1.5 plays as 1 and -3 as -1.
        event.value = std::clamp(stick["value"].get<float>(), -1.0f, 1.0f);
    }
    if (error.empty() && entry.contains("focus")) {
        ++actions;
        event.kind = InputEvent::Kind::Focus;
        const Json& focus = entry["focus"];
        if (!focus.is_string() || (focus != "lost" && focus != "gained")) return "\"focus\" needs \"lost\" or \"gained\"";
        event.down = focus == "gained";
    }
    if (!error.empty()) return error;
    // Catches an entry with no known action as well as one with several, for example a misspelt
    // "tpa" that leaves the count at 0.
    if (actions != 1) return "an event needs exactly one of tap, press, release, drag, slider, invoke, key, pad, stick, focus";
    return "";
}

}  // namespace

// All or nothing: on an error `events` is empty and `error` names the entry, counted from 0. An
// empty array is valid and gives neither events nor an error, so callers must test `error` and not
// the size of the list.
ScriptParse ParseInputScript(const std::string& text) {
    ScriptParse result;
    std::optional<Json> parsed = engine::JsonReader::Parse(text, result.error);
    if (!parsed) return result;
    const Json& document = *parsed;
    if (!document.is_array()) {
        result.error = "an input script is a JSON array of events";
        return result;
    }
    for (std::size_t i = 0; i < document.size(); ++i) {
        InputEvent event;
        std::string error = ParseEvent(document[i], event);
        if (!error.empty()) {
            result.error = "event " + std::to_string(i) + ": " + error;
            result.events.clear();
            return result;
        }
        result.events.push_back(std::move(event));
    }
    // InputPlayer stops at the first event that is not due yet, so the list must be in time order.
    // The sort is stable so that events with the same time keep their order in the script; a press
    // and a release of one path at 2 s would otherwise be free to swap.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.at < b.at; });
    return result;
}

ScriptParse LoadInputScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScriptParse result;
        result.error = "input script " + path + " does not exist or cannot be read";
        return result;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    ScriptParse result = ParseInputScript(buffer.str());
    if (!result.error.empty()) result.error = "input script " + path + ": " + result.error;
    return result;
}

// The events must already be sorted by time, as ParseInputScript leaves them; nothing here sorts
// them again.
InputPlayer::InputPlayer(std::vector<InputEvent> events) : events_(std::move(events)) {}

// Held fingers don't count: a script that ends with a press and no release is finished while that
// finger is still down.
bool InputPlayer::Finished() const { return next_ >= events_.size() && moving_.empty(); }

// Running gestures move on before new events start. In the other order a tap begun in this frame
// would get its Up in the same frame as its Down.
void InputPlayer::Input() {
    AdvanceGestures();
    const double now = engine::Engine::Get().time().unscaledTime;
    while (next_ < events_.size() && events_[next_].at <= now + kTimeEpsilon) Run(events_[next_++]);
}

// Every call logs its line, but only the first one is kept, so Failure() reports the earliest
// problem and not one that followed from it.
void InputPlayer::Fail(const InputEvent& event, const std::string& why) {
    std::string line = "input: " + why + " (" + Describe(event) + ")";
    engine::Log::Error(line);
    if (failure_.empty()) failure_ = line;
}

// Finds the screen point to touch: for a slider the point that stands for the wanted value, else
// the centre of the object's rectangle. `point` is written only when the result is true.
bool InputPlayer::Locate(const InputEvent& event, engine::Vec2& point) {
    engine::GameObject* object = engine::FindByPathInLoadedScenes(event.path);
    if (!object) {
        Fail(event, "no object at \"" + event.path + "\"");
        return false;
    }
    if (event.kind == InputEvent::Kind::Slider) {
        auto* slider = object->GetComponent<engine::Slider>();
        if (!slider) {
            Fail(event, event.path + " has no Slider");
            return false;
        }
        point = slider->PointForValue(event.value);
        return true;
    }
    point = engine::RectTransform::CanvasRect(*object).Center();
    return true;
}

// The kinds that need no pointer are handled before the check for the event system, so keys,
// sticks, focus and invokes also play where there is no UI.
void InputPlayer::Run(const InputEvent& event) {
    auto* events = engine::Engine::Get().GetSystem<engine::EventSystem>();
    using Kind = InputEvent::Kind;
    if (event.kind == Kind::Key) {
        engine::Input::SetKey(event.key, event.down);
        return;
    }
    if (event.kind == Kind::Stick) {
        engine::Input::SetAxis(event.key, event.value);
        return;
    }
    if (event.kind == Kind::Focus) {
        engine::Engine::Get().SetApplicationFocus(event.down);
        return;
    }
    if (event.kind == Kind::Invoke) {
        RunInvoke(event);
        return;
    }
    if (!events) {
        Fail(event, "there is no UI event system");
        return;
    }
    if (event.kind == Kind::Release) {
        // The hold is found by its path alone, without looking up the object, so a finger can be
        // lifted even after its object is gone. A held finger doesn't move, hence the Up at its
        // start point.
        auto it = held_.find(event.path);
        if (it == held_.end()) {
            engine::Log::Error("input: release of \"" + event.path + "\" that is not held (" + Describe(event) + ")");
            return;
        }
        events->Queue({engine::PointerAction::Kind::Up, it->second.pointerId, it->second.start});
        held_.erase(it);
        return;
    }
    engine::Vec2 point;
    // The lookup comes before the old hold is let go: if the object is missing, the finger already
    // held on that path stays down.
    if (!Locate(event, point)) return;
    if (auto it = held_.find(event.path); it != held_.end()) {
        // A new hold of a held path lets go of the old finger first.
        events->Queue({engine::PointerAction::Kind::Up, it->second.pointerId, it->second.start});
        held_.erase(it);
    }
    // Each gesture takes a fresh pointer id, counting up from 1, so that overlapping taps, drags
    // and holds stay separate fingers.
    Gesture gesture{nextPointer_++, point, {0, 0}, 0, 0};
    events->Queue({engine::PointerAction::Kind::Down, gesture.pointerId, point});
    switch (event.kind) {
        case Kind::Press:
        case Kind::Slider: held_[event.path] = gesture; break;
        // One step and no offset: the next frame's AdvanceGestures sends the Up at the same point,
        // without a Move.
        case Kind::Tap: gesture.steps = 1; moving_.push_back(gesture); break;
        case Kind::Drag:
            gesture.offset = event.drag;
            gesture.steps = kDragSteps;
            moving_.push_back(gesture);
            break;
        default: break;
    }
}

// Without an event system the gestures stand still and stay in the list, which also keeps
// Finished() false.
void InputPlayer::AdvanceGestures() {
    auto* events = engine::Engine::Get().GetSystem<engine::EventSystem>();
    if (!events) return;
    for (Gesture& gesture : moving_) {
        ++gesture.step;
        // `steps` is never 0 here, since only taps (1) and drags (kDragSteps) enter this list. A
        // drag by 60 moves to 10, 20, 30, 40, 50 and 60 past its start in six frames.
        float progress = static_cast<float>(gesture.step) / static_cast<float>(gesture.steps);
        engine::Vec2 point = gesture.start + gesture.offset * std::min(progress, 1.0f);
        if (gesture.offset != engine::Vec2(0, 0) && gesture.step <= gesture.steps) {
            events->Queue({engine::PointerAction::Kind::Move, gesture.pointerId, point});
        }
        // The last Move is queued before the Up, in the same frame and at the same point, so the
        // finger is lifted where the drag ends.
        if (gesture.step >= gesture.steps) events->Queue({engine::PointerAction::Kind::Up, gesture.pointerId, point});
    }
    std::erase_if(moving_, [](const Gesture& g) { return g.step >= g.steps; });
}

// Calls the method on the first matching component found, inactive objects included. A missing
// target is logged but doesn't set Failure(), unlike a missing UI object.
void InputPlayer::RunInvoke(const InputEvent& event) {
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(event.type);
    engine::Component* target = nullptr;
    engine::VisitLoadedComponents(
        [&](engine::Component& component) {
            if (type && type->isInstance(component)) {
                target = &component;
                return false;
            }
            return true;
        },
        /*includeInactive=*/true);
    if (!target) {
        engine::Log::Error("input: no " + event.type + " in the loaded scenes for " + event.type + "." + event.method +
                           " (" + Describe(event) + ")");
        return;
    }
    // Looked up on the type the found component reports, not on the one named in the script.
    const engine::MethodInfo* method = target->Type().FindMethod(event.method);
    if (!method) return;
    // ThrowIfFailed runs inside the guarded call, so a problem recorded in the context while the
    // argument was read surfaces there, under the method's name, like an exception from the method
    // itself.
    engine::Engine::Guard(target, event.method, [&] {
        engine::RuntimeLoadContext context;
        method->call(*target, event.argument, context);
        context.ThrowIfFailed();
    });
}

}  // namespace app
