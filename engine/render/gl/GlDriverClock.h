#pragma once

#include <chrono>

namespace engine {

// Adds up the time spent inside the GL calls where a driver does its real work: draws,
// clears, framebuffer switches, uploads, reading pixels, finishing. A software driver shades
// and bins triangles right inside the draw call, and a framebuffer switch waits for the
// rasteriser, so without this split the driver's work would count as ours.
class GlDriverClock {
public:
    // Measures the driver call(s) made while it lives.
    class Scope {
    public:
        Scope() : start_(std::chrono::steady_clock::now()) {}
        ~Scope() { total_ += std::chrono::steady_clock::now() - start_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::chrono::steady_clock::time_point start_;
    };

    // Returns the seconds measured since the last call, and starts again from zero.
    static double TakeSeconds() {
        double seconds = std::chrono::duration<double>(total_).count();
        total_ = {};
        return seconds;
    }

private:
    static inline std::chrono::steady_clock::duration total_{};
};

}  // namespace engine
