/*
 * Keeps key and axis state in one process-wide record that the setters write and the getters read.
 * Key names are upper-cased and sent through the key map on writing, so readers ask for the mapped
 * name; axis names keep their case. Press and release edges last until BeginFrame clears them, so
 * it has to run before a frame's events are recorded. Claims are kept beside the real state and
 * only mask it.
 */
#include "engine/input/Input.h"

#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace engine {
namespace {

struct InputState {
    std::set<std::string> held;
    std::set<std::string> pressed;
    std::set<std::string> released;
    std::set<std::string> claimed;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, float, std::less<>> axes;
    std::set<std::string, std::less<>> claimedAxes;
    std::map<std::string, std::string> keyMap;  // canonical names
    std::string lastDown;
};

InputState& State() {
    static InputState state;
    return state;
}

// Key names compare without case: scripts say "w" or "W" alike.
std::string Canonical(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void Input::SetKey(std::string_view name, bool down) {
    InputState& state = State();
    std::string key = Canonical(name);
    // Stored before the map is applied, so a key mapped to nothing is still reported here, under
    // its own name.
    if (down) state.lastDown = std::string(name);
    if (auto mapped = state.keyMap.find(key); mapped != state.keyMap.end()) {
        if (mapped->second.empty()) return;
        key = mapped->second;
    }
    bool wasDown = state.held.count(key) > 0;
    // Repeated downs of a held key fall through, so one press gives a single edge.
    if (down && !wasDown) {
        state.held.insert(key);
        state.pressed.insert(key);
    } else if (!down && wasDown) {
        state.held.erase(key);
        state.released.insert(key);
        // The claim ends with the release, so the next press is visible again.
        state.claimed.erase(key);
    }
}

bool Input::GetKey(std::string_view name) {
    std::string key = Canonical(name);
    return State().held.count(key) > 0 && State().claimed.count(key) == 0;
}
bool Input::GetKeyDown(std::string_view name) {
    std::string key = Canonical(name);
    return State().pressed.count(key) > 0 && State().claimed.count(key) == 0;
}
bool Input::GetKeyUp(std::string_view name) { return State().released.count(Canonical(name)) > 0; }

bool Input::IsKeyHeld(std::string_view name) { return State().held.count(Canonical(name)) > 0; }

void Input::Claim(std::string_view name) {
    std::string key = Canonical(name);
    // A claim on a key that is up would hide its next press, so it is ignored.
    if (State().held.count(key)) State().claimed.insert(key);
}

void Input::SetAxis(std::string_view name, float value) {
    InputState& state = State();
    state.axes[std::string(name)] = value;
    // A claimed axis pushed to 0.8 still reads 0 when it falls to 0.3, and is freed at 0.2, inside
    // the rest range.
    if (std::abs(value) < kAxisRest) {
        if (auto it = state.claimedAxes.find(name); it != state.claimedAxes.end()) state.claimedAxes.erase(it);
    }
}

float Input::GetAxis(std::string_view name) {
    const InputState& state = State();
    if (state.claimedAxes.find(name) != state.claimedAxes.end()) return 0.0f;
    return GetRawAxis(name);
}

float Input::GetRawAxis(std::string_view name) {
    const auto& axes = State().axes;
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

void Input::ClaimAxis(std::string_view name) {
    InputState& state = State();
    auto it = state.axes.find(name);
    if (it != state.axes.end() && std::abs(it->second) >= kAxisRest) state.claimedAxes.insert(std::string(name));
}

void Input::SetKeyMap(const std::map<std::string, std::string>& map) {
    InputState& state = State();
    // Done before the map changes: afterwards the physical key's up could resolve to another name
    // and leave the old one held for good.
    for (const std::string& key : state.held) state.released.insert(key);
    state.held.clear();
    state.keyMap.clear();
    for (const auto& [from, to] : map) state.keyMap[Canonical(from)] = Canonical(to);
}

std::string Input::LastKeyDown() { return State().lastDown; }

void Input::BeginFrame() {
    State().pressed.clear();
    State().released.clear();
    State().lastDown.clear();
}

void Input::Reset() { State() = InputState{}; }

}  // namespace engine
