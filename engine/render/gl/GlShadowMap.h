#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// The sun's shadow map, kept between frames. The static casters are drawn into a cached map
// that covers more ground than one view needs; every frame the moving casters are drawn over a
// copy of it, and only the texels they covered the frame before are copied back from the cache
// first. The cached map is redrawn only when the view's part of it would reach past its edge,
// or the sun, the texel size or the static casters change.
//
// Both maps share one light space whose texel grid is fixed in the world: the view's part (its
// window) moves in whole texels, so shadow edges do not swim while the camera moves, and
// sampling it gives what a map of the window alone would give.
class GlShadowMap {
public:
    // Side of the window in texels: the map one view samples.
    static constexpr int kWindowSize = 2048;
    // Side of the cached and the working map in texels: the window plus the ground the view may
    // travel over before the static casters are drawn again.
    static constexpr int kMapSize = 3072;
    // How deep the map's box reaches from the light, its eye 200 m towards the sun.
    static constexpr float kDepth = 400;
    static constexpr float kEyeHeight = 200;

    // Where this frame's view sits in the map.
    struct Placement {
        Mat4 sampling{1};  // world to the map's clip space: what the lit shader samples with
        Mat4 window{1};    // world to the window's clip space: what the view's shadows may reach
        Vec4 windowUv{0, 0, 1, 1};  // the window in the map's texture coordinates (min, max)
        bool redrawStatics = false; // the cached map must be drawn again this frame
    };

    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Makes the maps; the first frame that draws shadows calls it.
    void Create();
    bool created() const { return cache_.fbo != 0; }
    // Frees the maps (the context is going, or shadows are no longer drawn).
    void Release();

    // Places the window round `center` (the middle of the view's shadowed slice) with half side
    // `radius` metres, for a sun shining along -`sunDirection`. `staticsVersion` names the
    // static casters: any change redraws the cache.
    Placement Place(const Vec3& sunDirection, const Vec3& center, float radius, std::uint64_t staticsVersion);

    // Binds the cached map and clears it, for the static casters.
    void BeginStatics();
    // Binds the working map for the moving casters: the whole cache after a redraw of the
    // statics, else only the texels the moving casters covered last frame are copied into it.
    void BeginMoving();
    // Notes that a moving caster with world bounds `b` was drawn into the working map.
    void MarkMoving(const Bounds& b);
    // The map the lit shader samples.
    unsigned texture() const { return working_.texture; }

    // A texel rectangle, [x0, x1) by [y0, y1).
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    // Adds `r` to `rects`, joining it with those it overlaps or touches, so each texel is copied
    // back once however many casters covered it.
    static void AddRect(std::vector<Rect>& rects, Rect r);

private:
    struct Depth {
        unsigned fbo = 0, texture = 0;
        void Create(int size);
        void Release();
    };
    void CopyRect(const Rect& r);

    Depth cache_, working_;
    // The cache's light space: its rotation, its centre in whole texels and its eye's depth.
    Vec3 sun_{0, 0, 0};
    float texel_ = 0;
    long long cacheX_ = 0, cacheY_ = 0;
    float cacheZ_ = 0;
    std::uint64_t staticsVersion_ = 0;
    bool cacheValid_ = false;
    bool fullCopy_ = false;  // the working map needs the whole cache
    Mat4 sampling_{1};
    std::vector<Rect> dirty_;  // texels the moving casters covered, to copy back
};

}  // namespace engine
