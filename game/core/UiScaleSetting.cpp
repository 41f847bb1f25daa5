/*
 * Reads the stored percentage, checks it, and passes it to the canvas scaler as a factor, so 125
 * becomes 1.25. Apply reads the preference afresh, so a changed setting shows at the next call.
 */
#include "game/core/UiScaleSetting.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/CanvasScaler.h"
#include "game/core/Keys.h"

namespace game {

int UiScaleSetting::Percent() {
    // A key not yet written is normal, so it returns before the range check and its error line.
    if (!engine::Prefs::HasKey(keys::kUiScale)) return kDefault;
    const int stored = engine::Prefs::GetInt(keys::kUiScale, kDefault);
    if (stored >= kMinimum && stored <= kMaximum) return stored;
    engine::Log::Error("prefs: UiScale " + std::to_string(stored) + " is outside " + std::to_string(kMinimum) + " to " +
                       std::to_string(kMaximum) + ", " + std::to_string(kDefault) + " is used");
    return kDefault;
}

void UiScaleSetting::Apply() { engine::CanvasScaler::SetUiScale(static_cast<float>(Percent()) / 100.0f); }

}  // namespace game
