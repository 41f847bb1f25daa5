#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace game {

// The player's choice of key for each driving control. A control's own key (W, S, A, D) can
// be swapped for a letter of the player's choosing; the arrows and the controller keep working
// as they are. The choice is stored as "Key<Control>" = the letter's place in Choices(), 1 up
// (0 or missing: the own key). The engine's key map then records the chosen letter under the
// own key's name, so the pedals, the steering and the lifter slider all follow it, and the own
// key does nothing while another key stands in for it.
class KeyBindings {
public:
    struct Control {
        std::string_view name;    // "Gas", "Brake", "Left", "Right"
        std::string_view ownKey;  // "W", "S", "A", "D"
    };
    static std::span<const Control> Controls();
    // The letters a control may take: A to Z without B, C and R (look back, camera, respawn).
    static std::span<const std::string_view> Choices();

    // The key that works the control now; "" for a control that does not exist.
    static std::string KeyFor(std::string_view control);
    // Gives the control `key`. Refused with an error line (false) for an unknown control, a key
    // not among Choices() or one another control uses.
    static bool Choose(std::string_view control, std::string_view key);
    // Goes back to the control's own key.
    static void UseOwnKey(std::string_view control);
    // The engine key map of the choices (see the class comment).
    static std::map<std::string, std::string> KeyMap();
    // Hands KeyMap() to the engine.
    static void Apply();

private:
    static const Control* FindControl(std::string_view control);
};

}  // namespace game
