/*
 * Holds the table of setting rules and is the gate between them and the stored preferences. Read
 * replaces a missing or unusable value with the rule's fallback, and Write forces a value into
 * range before storing it. Each write also raises version_, so a change can be noticed by
 * comparing numbers.
 */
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

// The numbers are the minimum, maximum, fallback and step, in that order; the final true lets Read
// accept a fraction stored as text.
const SettingRule Settings::kMusicVolume{keys::kMusicVolume, 0, 100, 100, 10, true};
const SettingRule Settings::kEffectsVolume{keys::kEffectsVolume, 0, 100, 100, 10, true};
const SettingRule Settings::kSteeringSensitivity{keys::kSteeringSensitivity, 50, 150, 100, 10};
const SettingRule Settings::kCameraDistance{keys::kCameraDistance, 75, 150, 100, 5};
const SettingRule Settings::kGuidance{keys::kGuidance, 0, 1, 1, 1};
const SettingRule Settings::kGraphicsQuality{keys::kGraphicsQuality, 0, 2, 0, 1};
const SettingRule Settings::kRenderScale{keys::kRenderScale, 50, 100, 100, 10};
const SettingRule Settings::kFullScreen{keys::kFullScreen, 0, 1, 0, 1};
const SettingRule Settings::kUiScale{keys::kUiScale, 75, 150, 100, 5};

std::span<const SettingRule* const> Settings::All() {
    // Find searches this list alone, so a new rule must be added here, and the array size raised,
    // before a row can use it.
    static const std::array<const SettingRule*, 9> all = {&kMusicVolume,    &kEffectsVolume, &kSteeringSensitivity,
                                                          &kCameraDistance, &kGuidance,      &kGraphicsQuality,
                                                          &kRenderScale,    &kFullScreen,    &kUiScale};
    return all;
}

const SettingRule* Settings::Find(std::string_view key) {
    for (const SettingRule* rule : All()) {
        if (rule->key == key) return rule;
    }
    return nullptr;
}

void Settings::ReportOnce(const SettingRule& rule, const std::string& stored) {
    static std::set<std::string> reported;
    // The rule's key and the stored value together identify a report, so a different bad value
    // under the same key is still logged once.
    if (!reported.insert(std::string(rule.key) + "=" + stored).second) return;
    engine::Log::Error("settings: " + std::string(rule.key) + " holds " + stored + ", outside " +
                       std::to_string(rule.min) + " to " + std::to_string(rule.max) + "; using " +
                       std::to_string(rule.fallback));
}

int Settings::Read(const SettingRule& rule) {
    if (!engine::Prefs::HasKey(rule.key)) return rule.fallback;
    // Serves as a marker for "not readable as an integer"; the lowest int is outside the range of
    // each rule above, so no valid setting is mistaken for it.
    constexpr int kText = std::numeric_limits<int>::min();
    const int value = engine::Prefs::GetInt(rule.key, kText);
    if (value == kText) {
        const std::string text = engine::Prefs::GetString(rule.key);
        if (rule.fractionText) {
            char* end = nullptr;
            const double fraction = std::strtod(text.c_str(), &end);
            // An empty text would pass the end test, as strtod stops at its terminator, so it is
            // excluded separately. The end test rejects trailing characters such as in "0.8x", and
            // NaN fails both comparisons.
            if (!text.empty() && end && *end == '\0' && fraction >= 0 && fraction <= 1) {
                // Converts to percent: "0.8" becomes 80. Rounding avoids losing a unit when the
                // product falls just below a whole number.
                return static_cast<int>(std::lround(fraction * 100));
            }
        }
        ReportOnce(rule, "the text \"" + text + "\"");
        return rule.fallback;
    }
    if (value < rule.min || value > rule.max) {
        ReportOnce(rule, std::to_string(value));
        // An out-of-range value gives the fallback, not the nearest limit: a steering sensitivity
        // of 200 reads as 100, and the stored value is left as it is.
        return rule.fallback;
    }
    return value;
}

void Settings::Write(const SettingRule& rule, int value) {
    engine::Prefs::SetInt(rule.key, std::clamp(value, rule.min, rule.max));
    // Raised even when the stored number stays the same, for example after pressing Up at the
    // maximum.
    ++version_;
}

}  // namespace game
