/*
 * Holds the quality level and render scale in one static state and derives from them the
 * percentage the world is drawn at.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    RenderQuality::Level level = RenderQuality::Level::High;
    int scale = RenderQuality::kMaxScale;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

RenderQuality::Level RenderQuality::level() { return Current().level; }

int RenderQuality::renderScale() { return Current().scale; }

void RenderQuality::Set(Level level, int renderScalePercent) {
    Current().level = level;
    Current().scale = std::clamp(renderScalePercent, kMinScale, kMaxScale);
}

int RenderQuality::WorldScale() {
    const int scale = renderScale();
    // At low, a scale of 100 gives 70 and 75 gives 52, as the integer division drops the fraction.
    // Set keeps the scale at 50 or more, so the product is at least 35 and stays above the floor
    // of 25.
    return level() == Level::High ? scale : std::max(kMinScale / 2, scale * kLowScaleShare / 100);
}

bool RenderQuality::IsSoftwareRenderer(std::string_view name) {
    return name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos;
}

}  // namespace engine
