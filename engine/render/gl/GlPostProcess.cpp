#include "engine/render/gl/GlPostProcess.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>

#include "engine/render/gl/GlDriverClock.h"
#include "engine/render/gl/GlRendererParts.h"
#include "engine/render/gl/GlShaders.h"

namespace engine {
namespace {

constexpr int kMsaaSamples = 4;

int Scaled(int size, int percent) { return std::max(1, (size * percent + 50) / 100); }

}  // namespace

GlPostProcess::GlPostProcess(bool gles, bool softwareRenderer)
    : gles_(gles),
      fxaa_(std::make_unique<Program>()),
      scaledFxaa_(std::make_unique<Program>()),
      stretch_(std::make_unique<Program>()) {
    glGenVertexArrays(1, &emptyVao_);
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    maxSamples_ = softwareRenderer ? 0 : samples;
}

GlPostProcess::~GlPostProcess() {
    multisampled_.Release();
    world_.Release();
    if (fxaa_->id) glDeleteProgram(fxaa_->id);
    if (scaledFxaa_->id) glDeleteProgram(scaledFxaa_->id);
    if (stretch_->id) glDeleteProgram(stretch_->id);
    glDeleteVertexArrays(1, &emptyVao_);
}

void GlPostProcess::Picture::Create(int w, int h, int s) {
    width = w;
    height = h;
    samples = s;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    if (s > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
        glGenRenderbuffers(1, &colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        SampleLinearClamped();
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("the world's framebuffer is not complete");
    }
}

void GlPostProcess::Picture::Release() {
    if (!fbo) return;
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &depth);
    if (color) glDeleteTextures(1, &color);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    fbo = color = colorBuffer = depth = 0;
}

void GlPostProcess::Ensure(Picture& picture, int width, int height, int samples) {
    if (picture.fbo && picture.width == width && picture.height == height && picture.samples == samples) return;
    picture.Release();
    picture.Create(width, height, samples);
}

GlPostProcess::Surface GlPostProcess::Begin(unsigned frameFbo, int width, int height, int scalePercent, bool antialias) {
    frameFbo_ = frameFbo;
    frameWidth_ = width;
    frameHeight_ = height;
    mode_ = !antialias ? Antialiasing::None : maxSamples_ >= kMsaaSamples ? Antialiasing::Msaa : Antialiasing::Fxaa;
    const int w = Scaled(width, scalePercent), h = Scaled(height, scalePercent);
    direct_ = mode_ == Antialiasing::None && w == width && h == height;
    if (direct_) {
        multisampled_.Release();
        world_.Release();
        return {frameFbo, width, height};
    }
    if (mode_ == Antialiasing::Msaa) {
        Ensure(multisampled_, w, h, kMsaaSamples);
    } else {
        multisampled_.Release();
    }
    Ensure(world_, w, h, 0);
    const Picture& target = mode_ == Antialiasing::Msaa ? multisampled_ : world_;
    return {target.fbo, target.width, target.height};
}

int GlPostProcess::Finish() {
    if (direct_) return 0;
    GlDriverClock::Scope driver;
    glDisable(GL_SCISSOR_TEST);
    if (mode_ == Antialiasing::Msaa) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, world_.fbo);
        glBlitFramebuffer(0, 0, world_.width, world_.height, 0, 0, world_.width, world_.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    if (mode_ == Antialiasing::Fxaa) {
        DrawFxaa(world_);
        return 1;
    }
    if (mode_ == Antialiasing::None && (world_.width != frameWidth_ || world_.height != frameHeight_)) {
        DrawStretched(world_);
        return 1;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, world_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo_);
    glBlitFramebuffer(0, 0, world_.width, world_.height, 0, 0, frameWidth_, frameHeight_, GL_COLOR_BUFFER_BIT,
                      world_.width == frameWidth_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    return 0;
}

// A world picture smaller than the frame is stretched over it by a program of ours rather than
// by glBlitFramebuffer: Mesa's software rasteriser compiles the shaders of its own blit at the
// first stretch of every run (about as long as the rest of the first frame's shaders together),
// while ours come from its shader cache after the first run. Both read the picture filtered at
// the frame's pixel centres.
void GlPostProcess::DrawStretched(const Picture& from) {
    if (!stretch_->id) stretch_->Build(glsl::kBlitVertex, glsl::kBlitFragment, gles_);
    BeginFramePass(*stretch_, from);
    DrawOverFrame();
}

// A pass over the whole frame with `program`, reading `from` through texture unit 0.
void GlPostProcess::BeginFramePass(Program& program, const Picture& from) {
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, frameWidth_, frameHeight_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.color);
    glUniform1i(program["uTex"], 0);
}

// One triangle that covers the frame.
void GlPostProcess::DrawOverFrame() {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlPostProcess::DrawFxaa(const Picture& from) {
    // Each build is made by its first use, so a quality without FXAA never compiles one. A world
    // drawn below the frame's size is stretched by the filtered reads of the build without
    // SAME_SIZE.
    const bool sameSize = from.width == frameWidth_ && from.height == frameHeight_;
    if (sameSize && !fxaa_->id) fxaa_->Build(glsl::kBlitVertex, glsl::kFxaaFragment, gles_, "#define SAME_SIZE 1\n");
    if (!sameSize && !scaledFxaa_->id) scaledFxaa_->Build(glsl::kBlitVertex, glsl::kFxaaFragment, gles_);
    Program& fxaa = sameSize ? *fxaa_ : *scaledFxaa_;
    BeginFramePass(fxaa, from);
    glUniform2f(fxaa["uTexel"], 1.0f / static_cast<float>(from.width), 1.0f / static_cast<float>(from.height));
    DrawOverFrame();
}

}  // namespace engine
