#pragma once

#include <memory>

namespace engine {

struct Program;

// Where the world is drawn before the interface goes over it, and how it reaches the frame.
// At full scale without anti-aliasing the world draws straight into the frame. Otherwise it
// draws into a picture of its own at the render scale: multisampled where the context offers
// multisampling (resolved, then stretched), or single-sampled and brought over through an
// FXAA pass (or a plain stretch when anti-aliasing is off).
class GlPostProcess {
public:
    enum class Antialiasing { None, Msaa, Fxaa };

    struct Surface {
        unsigned fbo = 0;
        int width = 0, height = 0;
    };

    // `softwareRenderer`: every sample costs shading time there, so FXAA is used instead of MSAA.
    GlPostProcess(bool gles, bool softwareRenderer);
    ~GlPostProcess();
    GlPostProcess(const GlPostProcess&) = delete;
    GlPostProcess& operator=(const GlPostProcess&) = delete;

    // Returns where the world draws this frame, for a frame `frameFbo` of width x height.
    Surface Begin(unsigned frameFbo, int width, int height, int scalePercent, bool antialias);
    // Brings the world's picture into the frame; returns the draws it took (0 or 1).
    int Finish();
    Antialiasing mode() const { return mode_; }

private:
    struct Picture {
        unsigned fbo = 0, color = 0, colorBuffer = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
        void Create(int width, int height, int samples);
        void Release();
    };
    void Ensure(Picture& picture, int width, int height, int samples);
    void DrawFxaa(const Picture& from);
    void DrawStretched(const Picture& from);
    void BeginFramePass(Program& program, const Picture& from);
    void DrawOverFrame();

    bool gles_ = false;
    std::unique_ptr<Program> fxaa_;        // for a world picture as large as the frame
    std::unique_ptr<Program> scaledFxaa_;  // for a smaller one, stretched as it is smoothed
    std::unique_ptr<Program> stretch_;     // a smaller one stretched without anti-aliasing
    unsigned emptyVao_ = 0;
    int maxSamples_ = 0;
    Picture multisampled_, world_;
    unsigned frameFbo_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;
    Antialiasing mode_ = Antialiasing::None;
    bool direct_ = true;
};

}  // namespace engine
