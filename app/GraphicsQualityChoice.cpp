/*
 * Settles detail level and render scale from the command line, stored preferences and renderer
 * name. Make only reads and decides, keeping the reason for LogLine; nothing reaches the render
 * quality settings until Apply is called.
 */
#include "app/GraphicsQualityChoice.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"

namespace app {
namespace {

using Level = engine::RenderQuality::Level;

// Returns the key's value, or `fallback` (with an error line) when it lies outside [low, high].
int StoredInRange(std::string_view key, int low, int high, int fallback) {
    // The fallback also serves as the default for a missing key, so an unset preference logs no
    // error.
    const int value = engine::Prefs::GetInt(key, fallback);
    if (value >= low && value <= high) return value;
    engine::Log::Error("prefs: " + std::string(key) + " " + std::to_string(value) + " is outside " +
                       std::to_string(low) + " to " + std::to_string(high) + "; using " + std::to_string(fallback));
    return fallback;
}

}  // namespace

GraphicsQualityChoice GraphicsQualityChoice::Make(std::string_view option, std::string_view rendererName) {
    GraphicsQualityChoice choice;
    // An out-of-range scale becomes the maximum, not the nearest bound, and the stored value stays
    // as it was.
    choice.renderScale = StoredInRange(game::keys::kRenderScale, engine::RenderQuality::kMinScale,
                                       engine::RenderQuality::kMaxScale, engine::RenderQuality::kMaxScale);
    // 0 means no stored choice, 1 low and 2 high; a bad value such as 5 counts as 0 and leaves the
    // renderer to decide.
    const int stored = StoredInRange(game::keys::kGraphicsQuality, 0, 2, 0);
    if (!option.empty()) {
        // Any non-empty option other than "low" selects high.
        choice.level = option == "low" ? Level::Low : Level::High;
        choice.reason = "command line";
    } else if (stored != 0) {
        choice.level = stored == 1 ? Level::Low : Level::High;
        choice.reason = "stored choice";
    } else if (engine::RenderQuality::IsSoftwareRenderer(rendererName)) {
        choice.level = Level::Low;
        choice.reason = "software renderer";
    } else {
        choice.level = Level::High;
        choice.reason = "hardware renderer";
    }
    return choice;
}

std::string GraphicsQualityChoice::LogLine() const {
    return "graphics quality: " + std::string(engine::RenderQuality::Name(level)) + ", render scale " +
           std::to_string(renderScale) + " % (" + reason + ")";
}

void GraphicsQualityChoice::Apply() const { engine::RenderQuality::Set(level, renderScale); }

}  // namespace app
