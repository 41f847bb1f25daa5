#pragma once

#include <string>
#include <string_view>

#include "engine/render/RenderQuality.h"

namespace app {

// The graphics quality a run draws with and why: the command line's --quality first, then the
// player's stored choice (GraphicsQuality 1 low, 2 high), else "low" on a software renderer
// and "high" on any other. The render scale is the stored RenderScale (50 to 100 %).
struct GraphicsQualityChoice {
    engine::RenderQuality::Level level = engine::RenderQuality::Level::High;
    int renderScale = 100;
    std::string reason;  // "command line", "stored choice", "software renderer", "hardware renderer"

    // Reads the stored keys; a stored value out of range reads as its default with one error line.
    static GraphicsQualityChoice Make(std::string_view option, std::string_view rendererName);
    // The info line of the choice: "graphics quality: low, render scale 100 % (software renderer)".
    std::string LogLine() const;
    // Hands the choice to the renderer.
    void Apply() const;
};

}  // namespace app
