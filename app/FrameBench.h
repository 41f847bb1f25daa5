#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"

namespace app {

// Collects the frame times of a --bench-frames run and prints their median and 99th
// percentile, split into simulation, render submission and driver / swap, with the draw calls
// and triangles of a frame.
class FrameBench {
public:
    // Records one frame that took `frameSeconds` in all, of which the render system reports
    // its own share.
    void Record(double frameSeconds, const engine::RenderSystem::Timing& render);
    // Prints the figures on stdout.
    void Print(int width, int height, const std::string& rendererName) const;

private:
    std::vector<double> simulation_, submission_, driver_;
    std::vector<double> drawCalls_, triangles_;
};

}  // namespace app
