#include "engine/render/gl/GlShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/GlDriverClock.h"
#include "engine/render/gl/GlRendererParts.h"

namespace engine {
namespace {

// Texels the soft-shadow taps read round a pixel at the window's edge: the kernel's 1.6 texels
// and the filtered comparison's one, rounded up.
constexpr int kTapReach = 4;
// How far (metres, along the light) the view's middle may climb or fall before the cached map's
// depth range is set again round it.
constexpr float kDepthDrift = 50;

Mat4 LightRotation(const Vec3& sunDirection) {
    const Vec3 up = std::abs(sunDirection.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    return glm::lookAt(Vec3{0, 0, 0}, -sunDirection, up);
}

}  // namespace

GlShadowMap::~GlShadowMap() = default;

void GlShadowMap::Depth::Create(int size) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // 16-bit depth: steps of 6 mm over the map's 400 m, far finer than the shadow bias, and half
    // the bytes to write, copy and read.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    SampleLinearClamped();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlShadowMap::Depth::Release() {
    if (!fbo) return;
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
    fbo = texture = 0;
}

void GlShadowMap::Create() {
    if (created()) return;
    cache_.Create(kMapSize);
    working_.Create(kMapSize);
    cacheValid_ = false;
}

void GlShadowMap::Release() {
    cache_.Release();
    working_.Release();
    cacheValid_ = false;
    dirty_.clear();
}

GlShadowMap::Placement GlShadowMap::Place(const Vec3& sunDirection, const Vec3& center, float radius,
                                          std::uint64_t staticsVersion) {
    const Mat4 rotation = LightRotation(sunDirection);
    const float texel = 2 * radius / kWindowSize;
    const Vec3 q{rotation * Vec4(center, 1)};
    // The window's middle in whole texels of a grid fixed in the light's space.
    const auto x = static_cast<long long>(std::llround(q.x / texel));
    const auto y = static_cast<long long>(std::llround(q.y / texel));
    constexpr long long kSlack = kMapSize / 2 - kWindowSize / 2 - kTapReach;
    const bool covered = cacheValid_ && sunDirection == sun_ && texel == texel_ && staticsVersion == staticsVersion_ &&
                         std::llabs(x - cacheX_) <= kSlack && std::llabs(y - cacheY_) <= kSlack &&
                         std::abs(q.z - cacheZ_) <= kDepthDrift;
    Placement placement;
    if (!covered) {
        sun_ = sunDirection;
        texel_ = texel;
        cacheX_ = x;
        cacheY_ = y;
        cacheZ_ = q.z;
        staticsVersion_ = staticsVersion;
        cacheValid_ = true;
        placement.redrawStatics = true;
    }
    // The eye sits kEyeHeight towards the sun from the cache's middle; both boxes share its depth.
    const Vec3 eye{static_cast<float>(static_cast<double>(cacheX_) * texel_),
                   static_cast<float>(static_cast<double>(cacheY_) * texel_), cacheZ_ + kEyeHeight};
    const Mat4 lightView = glm::translate(Mat4(1), -eye) * rotation;
    const float half = texel_ * (kMapSize / 2);
    sampling_ = glm::ortho(-half, half, -half, half, 1.0f, kDepth) * lightView;
    placement.sampling = sampling_;
    const Vec2 offset{static_cast<float>(static_cast<double>(x - cacheX_) * texel_),
                      static_cast<float>(static_cast<double>(y - cacheY_) * texel_)};
    const float windowHalf = texel_ * (kWindowSize / 2);
    placement.window = glm::ortho(offset.x - windowHalf, offset.x + windowHalf, offset.y - windowHalf,
                                  offset.y + windowHalf, 1.0f, kDepth) *
                       lightView;
    const float first = static_cast<float>(x - cacheX_ + kMapSize / 2 - kWindowSize / 2);
    const float firstY = static_cast<float>(y - cacheY_ + kMapSize / 2 - kWindowSize / 2);
    placement.windowUv = Vec4{first, firstY, first + kWindowSize, firstY + kWindowSize} / static_cast<float>(kMapSize);
    return placement;
}

void GlShadowMap::BeginStatics() {
    GlDriverClock::Scope driver;
    glBindFramebuffer(GL_FRAMEBUFFER, cache_.fbo);
    glViewport(0, 0, kMapSize, kMapSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    fullCopy_ = true;
}

void GlShadowMap::BeginMoving() {
    glDisable(GL_SCISSOR_TEST);
    if (fullCopy_) {
        dirty_.clear();
        CopyRect({0, 0, kMapSize, kMapSize});
        fullCopy_ = false;
    }
    for (const Rect& r : dirty_) CopyRect(r);
    dirty_.clear();
    GlDriverClock::Scope driver;
    glBindFramebuffer(GL_FRAMEBUFFER, working_.fbo);
    glViewport(0, 0, kMapSize, kMapSize);
    glDepthMask(GL_TRUE);
}

void GlShadowMap::CopyRect(const Rect& r) {
    GlDriverClock::Scope driver;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cache_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, working_.fbo);
    glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void GlShadowMap::MarkMoving(const Bounds& b) {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec4 p{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z, 1};
        const Vec4 clip = sampling_ * p;
        lo = glm::min(lo, Vec2{clip});
        hi = glm::max(hi, Vec2{clip});
    }
    // One texel more on each side for the rasteriser's rounding.
    auto texelOf = [](float clip) { return (clip * 0.5f + 0.5f) * static_cast<float>(kMapSize); };
    auto clamped = [](float t) { return static_cast<int>(std::clamp(t, 0.0f, static_cast<float>(kMapSize))); };
    Rect r{clamped(std::floor(texelOf(lo.x)) - 1), clamped(std::floor(texelOf(lo.y)) - 1),
           clamped(std::ceil(texelOf(hi.x)) + 1), clamped(std::ceil(texelOf(hi.y)) + 1)};
    if (r.x1 > r.x0 && r.y1 > r.y0) AddRect(dirty_, r);
}

void GlShadowMap::AddRect(std::vector<Rect>& rects, Rect r) {
    // Joining two may make the union touch a third: go round until nothing joins.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = rects.begin(); it != rects.end(); ++it) {
            if (it->x0 > r.x1 || r.x0 > it->x1 || it->y0 > r.y1 || r.y0 > it->y1) continue;
            r = {std::min(r.x0, it->x0), std::min(r.y0, it->y0), std::max(r.x1, it->x1), std::max(r.y1, it->y1)};
            rects.erase(it);
            joined = true;
            break;
        }
    }
    rects.push_back(r);
}

}  // namespace engine
