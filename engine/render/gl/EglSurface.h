#pragma once

#include <memory>

#include "engine/render/GraphicsSurface.h"

namespace engine {

// An offscreen GL context on Mesa's surfaceless EGL platform: no X server, no window, and
// a software renderer when there is no GPU. Desktop GL 3.3 core is asked for first, then
// GLES 3.0.
class EglSurface : public GraphicsSurface {
public:
    // Creates the context for frames of `width` x `height`; throws std::runtime_error with
    // EGL's reason when there is no usable EGL.
    EglSurface(int width, int height);
    ~EglSurface() override;
    EglSurface(const EglSurface&) = delete;
    EglSurface& operator=(const EglSurface&) = delete;

    void MakeCurrent() override;
    void DrawableSize(int& width, int& height) const override;
    int PresentFramebuffer() const override { return -1; }
    void Present() override {}
    bool IsGles() const override { return gles_; }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    int width_;
    int height_;
    bool gles_ = false;
};

}  // namespace engine
