#pragma once

#include <string_view>

namespace engine {

// How much the renderer spends on a frame, set by the application before or between frames.
// "Low" draws the same models without the costly passes: no shadow map, no anti-aliasing,
// and the world at a reduced resolution; "high" draws all of them. The render scale is the
// share of the window's pixels, in percent, the world is drawn at before it is stretched to
// the window (the interface is always drawn at full resolution).
class RenderQuality {
public:
    enum class Level { Low, High };

    static constexpr int kMinScale = 50;
    static constexpr int kMaxScale = 100;
    // Of the chosen render scale, what "low" draws the world at.
    static constexpr int kLowScaleShare = 70;

    static Level level();
    static int renderScale();
    // Sets the level and the render scale (clamped to 50..100).
    static void Set(Level level, int renderScalePercent);
    // The percentage of the window's width and height the world is drawn at.
    static int WorldScale();
    static bool Shadows() { return level() == Level::High; }
    static bool Antialiasing() { return level() == Level::High; }

    // Whether a GL_RENDERER string names a software rasteriser (Mesa's llvmpipe or softpipe).
    static bool IsSoftwareRenderer(std::string_view rendererName);
    static std::string_view Name(Level level) { return level == Level::High ? "high" : "low"; }
};

}  // namespace engine
