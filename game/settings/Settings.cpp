#include "game/settings/Settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"

namespace game {

const SettingSpec Settings::kMusicVolume{keys::kMusicVolume, 0, 100, 100, 10, true};
const SettingSpec Settings::kEffectsVolume{keys::kEffectsVolume, 0, 100, 100, 10, true};
const SettingSpec Settings::kSteeringSensitivity{keys::kSteeringSensitivity, 50, 150, 100, 10};
const SettingSpec Settings::kCameraDistance{keys::kCameraDistance, 75, 150, 100, 5};
const SettingSpec Settings::kGuidance{keys::kGuidance, 0, 1, 1, 1};
const SettingSpec Settings::kGraphicsQuality{keys::kGraphicsQuality, 0, 2, 0, 1};
const SettingSpec Settings::kRenderScale{keys::kRenderScale, 50, 100, 100, 10};
const SettingSpec Settings::kFullScreen{keys::kFullScreen, 0, 1, 0, 1};
const SettingSpec Settings::kUiScale{keys::kUiScale, 75, 150, 100, 5};

std::span<const SettingSpec* const> Settings::All() {
    static const std::array<const SettingSpec*, 9> all = {&kMusicVolume,    &kEffectsVolume, &kSteeringSensitivity,
                                                          &kCameraDistance, &kGuidance,      &kGraphicsQuality,
                                                          &kRenderScale,    &kFullScreen,    &kUiScale};
    return all;
}

const SettingSpec* Settings::Find(std::string_view key) {
    for (const SettingSpec* spec : All()) {
        if (spec->key == key) return spec;
    }
    return nullptr;
}

void Settings::ReportOnce(const SettingSpec& spec, const std::string& stored) {
    static std::set<std::string> reported;
    if (!reported.insert(std::string(spec.key) + "=" + stored).second) return;
    engine::Log::Error("settings: " + std::string(spec.key) + " holds " + stored + ", outside " +
                       std::to_string(spec.min) + " to " + std::to_string(spec.max) + "; using " +
                       std::to_string(spec.fallback));
}

int Settings::Read(const SettingSpec& spec) {
    if (!engine::Prefs::HasKey(spec.key)) return spec.fallback;
    constexpr int kText = std::numeric_limits<int>::min();
    const int value = engine::Prefs::GetInt(spec.key, kText);
    if (value == kText) {
        const std::string text = engine::Prefs::GetString(spec.key);
        if (spec.fractionText) {
            char* end = nullptr;
            const double fraction = std::strtod(text.c_str(), &end);
            if (!text.empty() && end && *end == '\0' && fraction >= 0 && fraction <= 1) {
                return static_cast<int>(std::lround(fraction * 100));
            }
        }
        ReportOnce(spec, "the text \"" + text + "\"");
        return spec.fallback;
    }
    if (value < spec.min || value > spec.max) {
        ReportOnce(spec, std::to_string(value));
        return spec.fallback;
    }
    return value;
}

void Settings::Write(const SettingSpec& spec, int value) {
    engine::Prefs::SetInt(spec.key, std::clamp(value, spec.min, spec.max));
    ++version_;
}

}  // namespace game
