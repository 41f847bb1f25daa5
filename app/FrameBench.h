#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"

namespace app {

// Collects the frame times of a --bench-frames run and prints their median and 99th
// percentile, split into simulation, render submission (our side) and the driver (inside its
// draw calls, finishing and swapping), with the draw calls and triangles of a frame. The first
// frame loads pictures and merges static geometry, so it is shown on its own line and kept out
// of the percentiles.
class FrameBench {
public:
    // Records one frame that took `frameSeconds` in all, of which the render system reports
    // its own share.
    void Record(double frameSeconds, const engine::RenderSystem::Timing& render);
    // Prints the figures on stdout.
    void Print(int width, int height, const std::string& rendererName) const;

private:
    struct Frame {
        double simulation = 0, submission = 0, driver = 0, driverCalls = 0;
        double drawCalls = 0, triangles = 0;
    };
    std::vector<Frame> frames_;
};

}  // namespace app
