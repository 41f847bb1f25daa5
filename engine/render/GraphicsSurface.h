#pragma once

#include <functional>

namespace engine {

// Where the renderer's frames go: a window's GL context or an offscreen one. The renderer
// draws into its own framebuffer of the surface's size and hands the finished frame over.
class GraphicsSurface {
public:
    virtual ~GraphicsSurface() = default;
    // Makes the surface's GL context current on this thread.
    virtual void MakeCurrent() = 0;
    // Returns the drawable size in pixels.
    virtual void DrawableSize(int& width, int& height) const = 0;
    // Returns the default framebuffer to copy the frame into, or -1 when there is none
    // (offscreen).
    virtual int PresentFramebuffer() const = 0;
    // Shows the frame (swaps buffers); does nothing offscreen.
    virtual void Present() = 0;
    // True for a GLES context (shaders take the ES version line).
    virtual bool IsGles() const = 0;

    // Sets what runs just before the surface's GL context goes away (the renderer frees its
    // GL objects then); empty: nothing.
    void SetReleaseHook(std::function<void()> hook) { releaseHook_ = std::move(hook); }
    // True once the surface keeps its GL context for the process exit to reclaim, with
    // everything in it: its user need not delete its GL objects one by one.
    bool ContextKeptForExit() const { return contextKeptForExit_; }

protected:
    // Runs the release hook once; a surface calls it before destroying its context.
    void RunReleaseHook() {
        if (auto hook = std::move(releaseHook_)) hook();
        releaseHook_ = nullptr;
    }
    bool contextKeptForExit_ = false;

private:
    std::function<void()> releaseHook_;
};

}  // namespace engine
