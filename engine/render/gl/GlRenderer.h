#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;
class Material;
class Texture;
class GameObject;
class TextCache;

// What one frame cost the GPU side: draw calls and triangles submitted.
struct FrameStats {
    int drawCalls = 0;
    long long triangles = 0;
};

// The OpenGL back end of the renderer. Needs a current GL 3.3 core or GLES 3 context; the
// shaders keep to the GLSL ES 3.00 subset so either works. Draws a frame into its own
// framebuffer: the screen camera's view of the world (sky, sun light with one shadow map,
// ambient light, fog, opaque then transparent geometry, particles), then the canvases by
// sort order, then the overlay.
class GlRenderer {
public:
    explicit GlRenderer(bool gles);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws a frame of width x height pixels into the renderer's framebuffer.
    void DrawFrame(int width, int height);
    // Copies the last frame into framebuffer `target` of width x height.
    void Blit(unsigned target, int width, int height);
    // Returns the last frame's pixels, RGBA, top row first.
    std::vector<std::uint8_t> ReadPixels(int& width, int& height);
    const FrameStats& stats() const { return stats_; }

    struct GpuMesh;
    struct Target;
    struct Programs;
    struct Batch;

private:
    // Scene side.
    void DrawWorld(const Camera& camera, const Target& target, bool screen);
    void DrawShadowMap(const Camera& camera, Mat4& lightViewProj);
    void DrawSky(const Camera& camera, const Mat4& viewProj);
    void RebuildStaticBatches();
    // UI side.
    void DrawCanvases(int width, int height);
    void DrawUiTree(const GameObject& object, const UiFrame& parentFrame, bool insideCanvas, UiRect clip,
                    int width, int height);
    void DrawOverlay(int width, int height);
    void UiQuad(const UiRect& rect, Vec2 uv0, Vec2 uv1, Color color, unsigned texture);
    void UiTriangles(const std::vector<float>& vertices, unsigned texture);
    void SetScissor(const UiRect& clip, int width, int height);
    // Draws the UI quads gathered so far (one draw per run of the same texture and clip).
    void FlushUi();
    void DrawText(const std::string& text, const std::string& font, int fontSize, int alignment, const UiRect& rect,
                  Color color, float scaleY, int width, int height);

    GpuMesh& MeshFor(const Mesh& mesh);
    unsigned TextureFor(const Texture* texture);
    unsigned TextureForFile(const std::string& path);
    Target& TargetFor(const void* key, int width, int height);
    void CountDraw(long long triangles);

    bool gles_;
    std::unique_ptr<Programs> programs_;
    std::unique_ptr<TextCache> text_;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    std::vector<std::shared_ptr<Mesh>> keptMeshes_;
    std::map<std::string, unsigned> textures_;
    std::map<const void*, std::unique_ptr<Target>> targets_;
    std::unique_ptr<Target> frame_;
    std::vector<std::unique_ptr<Batch>> batches_;
    std::uint64_t batchKey_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned shadowFbo_ = 0;
    unsigned shadowTexture_ = 0;
    unsigned emptyVao_ = 0;
    unsigned dynamicVao_ = 0;
    unsigned dynamicVbo_ = 0;
    FrameStats stats_;
    Vec2 canvasToPixels_{1, 1};
    std::vector<float> uiPending_;
    unsigned uiPendingTexture_ = 0;
    UiRect uiClip_;
};

}  // namespace engine
