/*
 * Ties a graphics surface to the GL renderer and to the engine's frame. Animate advances the
 * particles, then Render draws a frame, presents it and records its timing, while Pixels and
 * SaveScreenshot read the picture back. The renderer's GL objects live in the surface's context,
 * so the context is made current before they are created, used or freed. When the surface is
 * released first, the renderer goes with it and the later calls do nothing or return empty
 * results.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/EglSurface.h"
#include "engine/render/gl/GlDriverClock.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {
namespace {

// The steady clock does not jump when the system time is set, so a span is never negative.
double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

RenderSystem::RenderSystem(GraphicsSurface& surface) : RenderSystem(nullptr, surface) {}

RenderSystem::RenderSystem(std::unique_ptr<GraphicsSurface> owned, GraphicsSurface& surface)
    : owned_(std::move(owned)), surface_(surface) {
    surface_.MakeCurrent();
    renderer_ = std::make_unique<GlRenderer>(surface_.IsGles());
    // A window shows its first frame without waiting for smaller texture levels; offscreen
    // pictures (screenshots, benches) are made with them from the start, the same every run.
    renderer_->SetDeferredMipmaps(!owned_);
    // Lets the surface end before this system: the renderer is freed while its context still
    // exists, and surfaceGone_ tells the destructor not to touch the surface again.
    surface_.SetReleaseHook([this] {
        surface_.MakeCurrent();
        if (surface_.ContextKeptForExit()) renderer_->LeaveObjectsToContext();
        renderer_.reset();
        surfaceGone_ = true;
    });
    Overlay::SetActive(true);
}

std::unique_ptr<RenderSystem> RenderSystem::CreateOffscreen(int width, int height) {
    auto surface = std::make_unique<EglSurface>(width, height);
    // Taken before the move; the surface stays at the same address when its unique_ptr changes
    // hands, so the reference stays valid.
    GraphicsSurface& ref = *surface;
    return std::unique_ptr<RenderSystem>(new RenderSystem(std::move(surface), ref));
}

RenderSystem::~RenderSystem() {
    Overlay::SetActive(false);
    if (surfaceGone_) return;
    // Cleared first, since the hook captures this and must not run once the system is being
    // destroyed.
    surface_.SetReleaseHook({});
    surface_.MakeCurrent();
    if (surface_.ContextKeptForExit()) renderer_->LeaveObjectsToContext();
    renderer_.reset();
    // Goes after the renderer, whose GL objects need the context this surface holds.
    owned_.reset();
}

RenderSystem* RenderSystem::current() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::Animate(float deltaTime, float /*unscaledDeltaTime*/) {
    // Copied: a particle system may be switched off by another one's owner meanwhile.
    std::vector<ParticleSystem*> systems = RenderWorld::Particles();
    for (ParticleSystem* system : systems) system->Simulate(deltaTime);
}

void RenderSystem::Render() {
    if (!renderer_) return;
    auto start = std::chrono::steady_clock::now();
    // Discards driver time gathered since the last frame, so the next reading covers this frame's
    // drawing alone.
    GlDriverClock::TakeSeconds();
    surface_.MakeCurrent();
    int width = 1, height = 1;
    surface_.DrawableSize(width, height);
    renderer_->DrawFrame(width, height);
    const double drawing = Seconds(start);
    timing_.driverCallSeconds = GlDriverClock::TakeSeconds();
    // With 5 ms of drawing, 2 of them in driver calls, submitting counts as 3 ms. The max keeps
    // small differences between the two measurements from giving a negative time.
    timing_.submitSeconds = std::max(0.0, drawing - timing_.driverCallSeconds);
    auto driverStart = std::chrono::steady_clock::now();
    // A negative framebuffer means there is nothing to present to, so the picture stays with the
    // renderer.
    if (surface_.PresentFramebuffer() >= 0) {
        renderer_->Blit(static_cast<unsigned>(surface_.PresentFramebuffer()), width, height);
        surface_.Present();
    }
    // Waits until the GPU has finished, so driverSeconds includes its remaining work; without it
    // the commands may still be running when the time is taken.
    if (measureDriver_) glFinish();
    GlDriverClock::TakeSeconds();  // the blit's share is already in the time since driverStart
    timing_.driverSeconds = timing_.driverCallSeconds + Seconds(driverStart);
    timing_.drawCalls = renderer_->stats().drawCalls;
    timing_.triangles = renderer_->stats().triangles;
    timing_.shadowTriangles = renderer_->stats().shadowTriangles;
}

void RenderSystem::SetBatching(bool on) {
    if (renderer_) renderer_->SetBatching(on);
}

std::vector<std::uint8_t> RenderSystem::Pixels(int& width, int& height) {
    // Zeroed before any return, so a caller can tell from the size that there is no picture.
    width = height = 0;
    if (!renderer_) return {};
    surface_.MakeCurrent();
    return renderer_->ReadPixels(width, height);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels = Pixels(width, height);
    if (width == 0 || height == 0) {
        Log::Error("screenshot " + path + ": no frame has been drawn yet");
        return false;
    }
    // SDL uses the pixel memory in place without copying it, so the vector must outlive the
    // surface. A row is width * 4 bytes, and on a little-endian machine this format means the
    // bytes run red, green, blue, alpha.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ABGR8888);
    bool ok = picture && IMG_SavePNG(picture, path.c_str()) == 0;
    // The error text is read before the surface is freed, while it still belongs to the failed
    // call.
    if (!ok) Log::Error("cannot write the screenshot " + path + ": " + SDL_GetError());
    else Log::Info("screenshot: " + path);
    if (picture) SDL_FreeSurface(picture);
    return ok;
}

int RenderSystem::textLabelCount() const { return renderer_ ? renderer_->textLabelCount() : 0; }

std::string RenderSystem::RendererName() const {
    if (!renderer_) return "none";
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null on failure, and a std::string must not be built from null.
    return name ? name : "unknown";
}

}  // namespace engine
