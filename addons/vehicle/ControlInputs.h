#pragma once

#include <string>
#include <string_view>

namespace vehicle {

// The values of the on-screen driving controls ("Gas", "Brake", "Right", "Left"), each 0..1,
// published by the controls every frame and read by the car controller. Headless runs start
// from all zero; a control that never published reads 0.
class ControlInputs {
public:
    // Stores the current value of the named control (clamped to 0..1; NaN counts as 0).
    static void Set(std::string_view controlName, float value);
    // Returns the named control's value, or 0 when it never published one.
    static float Get(std::string_view controlName);
    // Forgets every value (scene switch, tests).
    static void Reset();
};

}  // namespace vehicle
