#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game {

// One player setting: an integer preference key with its range and the value it has when
// missing or unusable.
struct SettingRule {
    std::string_view key;
    int min = 0;
    int max = 0;
    int fallback = 0;
    int step = 1;  // how far the settings screen's minus and plus buttons move it
    // The volumes may also hold a text decimal 0 to 1 (the audio system reads both forms).
    bool fractionText = false;
};

// The player's settings as the settings screen and the game read them. They live in the
// preference store like the rest of the saved state: one store, written atomically, moved
// aside when damaged, shown by --print-prefs and set by --set, on the desktop and on Android.
class Settings {
public:
    static const SettingRule kMusicVolume;
    static const SettingRule kEffectsVolume;
    static const SettingRule kSteeringSensitivity;
    static const SettingRule kCameraDistance;
    static const SettingRule kGuidance;
    static const SettingRule kGraphicsQuality;
    static const SettingRule kRenderScale;
    static const SettingRule kFullScreen;
    static const SettingRule kUiScale;

    // Every setting, in the order the settings screen lists them.
    static std::span<const SettingRule* const> All();
    // The setting stored under `key`, or nullptr.
    static const SettingRule* Find(std::string_view key);

    // The stored value; missing reads the fallback. A value out of range, or text where a
    // number belongs, reads the fallback too, with one error line per run and value.
    static int Read(const SettingRule& rule);
    // Stores the value, kept within the range, and tells the appliers (Version()).
    static void Write(const SettingRule& rule, int value);
    // Changes with every Write, so appliers know when to look again.
    static std::uint64_t Version() { return version_; }
    // Tells the appliers that something they apply changed besides Write (a key binding).
    static void Touch() { ++version_; }

    // The steering and camera distance settings as the factors the car and camera take.
    static float SteeringFactor() { return static_cast<float>(Read(kSteeringSensitivity)) / 100.0f; }
    static float CameraDistanceFactor() { return static_cast<float>(Read(kCameraDistance)) / 100.0f; }
    static bool GuidanceOn() { return Read(kGuidance) != 0; }

private:
    static void ReportOnce(const SettingRule& rule, const std::string& stored);
    static inline std::uint64_t version_ = 0;
};

}  // namespace game
