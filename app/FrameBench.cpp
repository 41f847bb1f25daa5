#include "app/FrameBench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {
namespace {

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size()))) ;
    index = std::clamp<std::size_t>(index, 1, values.size()) - 1;
    return values[index];
}

}  // namespace

void FrameBench::Record(double frameSeconds, const engine::RenderSystem::Timing& render) {
    double renderSeconds = render.submitSeconds + render.driverSeconds;
    simulation_.push_back(std::max(0.0, frameSeconds - renderSeconds) * 1000);
    submission_.push_back(render.submitSeconds * 1000);
    driver_.push_back(render.driverSeconds * 1000);
    drawCalls_.push_back(render.drawCalls);
    triangles_.push_back(static_cast<double>(render.triangles));
}

void FrameBench::Print(int width, int height, const std::string& rendererName) const {
    std::printf("bench: %zu frames at %dx%d on %s\n", simulation_.size(), width, height, rendererName.c_str());
    auto line = [](const char* what, const std::vector<double>& ms) {
        std::printf("bench: %-18s median %8.3f ms   p99 %8.3f ms\n", what, Percentile(ms, 0.5), Percentile(ms, 0.99));
    };
    line("simulation", simulation_);
    line("render submission", submission_);
    line("driver and swap", driver_);
    std::printf("bench: draw calls median %.0f max %.0f; triangles median %.0f max %.0f\n", Percentile(drawCalls_, 0.5),
                Percentile(drawCalls_, 1.0), Percentile(triangles_, 0.5), Percentile(triangles_, 1.0));
    std::fflush(stdout);
}

}  // namespace app
