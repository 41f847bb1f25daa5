#pragma once

namespace game {

// The player's interface size, stored as a percentage under "UiScale".
class UiScaleSetting {
public:
    static constexpr int kDefault = 100;
    static constexpr int kMinimum = 75;
    static constexpr int kMaximum = 150;

    // Returns the stored percentage; a missing key reads kDefault, a value outside kMinimum to
    // kMaximum reads kDefault with one error line.
    static int Percent();
    // Hands the stored percentage to the engine's canvas scaler.
    static void Apply();
};

}  // namespace game
