/*
 * Turns per-frame timings into a printed summary. Record converts each frame's seconds to
 * milliseconds and appends them; Print then pulls one field at a time out of the stored frames and
 * ranks it with Percentile. Frames are kept until the object goes, so memory grows with the run.
 */
#include "app/FrameBench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {
namespace {

// Nearest-rank percentile, without interpolation; `values` is a copy, so sorting leaves the
// caller's order alone. Five values at 0.5 give ceil(2.5) = 3, the third smallest. With fewer than
// 100 values, 0.99 picks the largest.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    // The lower bound of 1 keeps a share of 0 from wrapping the unsigned index below zero.
    index = std::clamp<std::size_t>(index, 1, values.size()) - 1;
    return values[index];
}

}  // namespace

void FrameBench::Record(double frameSeconds, const engine::RenderSystem::Timing& render) {
    Frame f;
    // Simulation is whatever the render system did not claim, held at zero in case its times add
    // up to more than the frame.
    f.simulation = std::max(0.0, frameSeconds - render.submitSeconds - render.driverSeconds) * 1000;
    f.submission = render.submitSeconds * 1000;
    f.driver = render.driverSeconds * 1000;
    f.driverCalls = render.driverCallSeconds * 1000;
    f.drawCalls = render.drawCalls;
    f.triangles = static_cast<double>(render.triangles);
    frames_.push_back(f);
}

void FrameBench::Print(int width, int height, const std::string& rendererName) const {
    std::printf("bench: %zu frames at %dx%d on %s\n", frames_.size(), width, height, rendererName.c_str());
    if (frames_.empty()) return;
    const Frame& first = frames_.front();
    std::printf("bench: first frame        simulation %.3f ms, render submission %.3f ms, driver and swap %.3f ms\n",
                first.simulation, first.submission, first.driver);
    // The steady frames: all but the first, unless there is only one.
    const std::size_t from = frames_.size() > 1 ? 1 : 0;
    // Copies one field of the steady frames; counts are stored as doubles so they can pass through
    // here too.
    auto column = [&](double Frame::*field) {
        std::vector<double> values;
        values.reserve(frames_.size());
        for (std::size_t i = from; i < frames_.size(); ++i) values.push_back(frames_[i].*field);
        return values;
    };
    auto line = [](const char* what, const std::vector<double>& ms) {
        std::printf("bench: %-18s median %8.3f ms   p99 %8.3f ms\n", what, Percentile(ms, 0.5), Percentile(ms, 0.99));
    };
    line("simulation", column(&Frame::simulation));
    line("render submission", column(&Frame::submission));
    line("driver and swap", column(&Frame::driver));
    line(" of which in calls", column(&Frame::driverCalls));
    std::vector<double> draws = column(&Frame::drawCalls), triangles = column(&Frame::triangles);
    std::printf("bench: draw calls median %.0f max %.0f; triangles median %.0f max %.0f\n", Percentile(draws, 0.5),
                Percentile(draws, 1.0), Percentile(triangles, 0.5), Percentile(triangles, 1.0));
    std::fflush(stdout);
}

}  // namespace app
