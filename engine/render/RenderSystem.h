#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/GraphicsSurface.h"

namespace engine {

class GlRenderer;
struct FrameStats;

// Draws every frame in phase 7 through the OpenGL renderer onto a surface (the window's GL
// context, or an offscreen EGL one), advances particles in phase 6, and writes screenshots.
// Only runs that show or capture frames create one, so plain headless runs never touch GL.
class RenderSystem : public EngineSystem {
public:
    // What the last frame cost.
    // The frame's time is split where our code hands over to the driver: time spent inside
    // the GL calls that do the drawing counts as the driver's, the rest of the walk as ours.
    struct Timing {
        double submitSeconds = 0;      // our side: walking the scene, culling, batching, setting state
        double driverSeconds = 0;      // the driver: inside its draw calls, finishing the frame, swapping
        double driverCallSeconds = 0;  // the part of driverSeconds spent inside draw calls and uploads
        int drawCalls = 0;
        long long triangles = 0;
        long long shadowTriangles = 0;  // of triangles, those drawn into the shadow map
    };

    // Draws onto a surface that outlives the system.
    explicit RenderSystem(GraphicsSurface& surface);
    // Draws offscreen (EGL, no display needed) at width x height; throws std::runtime_error
    // when no offscreen context can be made.
    static std::unique_ptr<RenderSystem> CreateOffscreen(int width, int height);
    ~RenderSystem() override;

    // Returns the running engine's render system, or nullptr.
    static RenderSystem* current();

    void Animate(float deltaTime, float unscaledDeltaTime) override;
    void Render() override;

    // Writes the last frame as a PNG; returns false after logging why.
    bool SaveScreenshot(const std::string& path);
    // Returns the last frame's pixels, RGBA, top row first.
    std::vector<std::uint8_t> Pixels(int& width, int& height);
    // Waits for the driver at the end of each frame, so driverSeconds is measured.
    void SetMeasureDriver(bool measure) { measureDriver_ = measure; }
    const Timing& lastFrame() const { return timing_; }
    // Off: every renderer gets a draw of its own, no merging or instancing (for comparisons).
    void SetBatching(bool on);
    // Returns the GL renderer's name ("llvmpipe ...").
    std::string RendererName() const;
    // How many text labels hold a texture now (see GlRenderer::textLabelCount).
    int textLabelCount() const;

private:
    RenderSystem(std::unique_ptr<GraphicsSurface> owned, GraphicsSurface& surface);

    std::unique_ptr<GraphicsSurface> owned_;
    GraphicsSurface& surface_;
    std::unique_ptr<GlRenderer> renderer_;
    Timing timing_;
    bool measureDriver_ = false;
    bool surfaceGone_ = false;
};

}  // namespace engine
