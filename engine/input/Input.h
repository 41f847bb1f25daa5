#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// Keyboard state and named virtual axes, fed by the platform (or the input script) in
// phase 1 of the frame and read by components.
class Input {
public:
    // Records a key going down or up; names are SDL key names ("W", "Space", "Left").
    static void SetKey(std::string_view name, bool down);
    // True while the key is held.
    static bool GetKey(std::string_view name);
    // True in the frame the key went down / up.
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    // Hides a held key from GetKey / GetKeyDown until it is released: the one reader that
    // acted on a press (the UI navigation) keeps it from also driving everything else.
    static void Claim(std::string_view name);
    // True while the key is held, claimed or not (for the reader that claimed it).
    static bool IsKeyHeld(std::string_view name);
    // Sets and reads a named virtual axis ("Mouse X", "Horizontal").
    static void SetAxis(std::string_view name, float value);
    static float GetAxis(std::string_view name);
    // Makes an axis read 0 until its value comes back inside kAxisRest (the stick let go).
    static void ClaimAxis(std::string_view name);
    // The axis's value, claimed or not.
    static float GetRawAxis(std::string_view name);
    static constexpr float kAxisRest = 0.25f;
    // Rebinds keys: a key named in `map` (by its SDL name) is recorded under the name it maps
    // to, or not at all when that is empty; other keys stay themselves. So every reader of "W"
    // follows the player's choice of key for it. Keys held now are let go first.
    static void SetKeyMap(const std::map<std::string, std::string>& map);
    // The name (before the key map) of the last key that went down in this frame, or "".
    static std::string LastKeyDown();
    // Starts a new frame: the down and up edges of the last frame are cleared.
    static void BeginFrame();
    // Forgets every key, axis and the key map.
    static void Reset();
};

}  // namespace engine
