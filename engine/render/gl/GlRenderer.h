#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkyLighting.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/gl/GlShadowMap.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;
class Frustum;
class GlPostProcess;
struct LitProgram;
class ParticleSystem;
class Material;
class Texture;
class GameObject;
class TextCache;

// What one frame cost the GPU side: draw calls and triangles submitted.
struct FrameStats {
    int drawCalls = 0;
    long long triangles = 0;
    long long shadowTriangles = 0;  // of triangles, those drawn into the shadow map
};

// A label's outline and drop shadow (clear colours: none), `distance` canvas units out.
struct UiTextEffects {
    Color outline = Color::Clear();
    Color shadow = Color::Clear();
    float distance = 0;
};

// The OpenGL back end of the renderer. Needs a current GL 3.3 core or GLES 3 context; the
// shaders keep to the GLSL ES 3.00 subset so either works. Draws a frame into its own
// framebuffer: the screen camera's view of the world (sky, sun light with one shadow map,
// ambient light, fog, opaque then transparent geometry, particles), then the canvases by
// sort order, then the overlay.
//
// Draw calls are kept few: static geometry is merged by look (StaticBatcher) and drawn as a
// few index ranges of the cells in view, moving meshes that share a mesh and a look draw as
// one instanced call, and uniforms, textures and programs are only set when they change.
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
    // How many text labels have a texture of their own now: those drawn in the last frame, and
    // up to kIdleTextLabels others drawn lately (kept for when they come back).
    int textLabelCount() const;
    static constexpr int kIdleTextLabels = 48;
    // Off: every renderer gets a draw of its own (to compare pictures and counts).
    void SetBatching(bool on) { batching_ = on; }
    // On: a picture first drawn is uploaded without its smaller levels, which later frames
    // generate a few milliseconds at a time, so the first frame on screen does not wait for
    // them (the driver makes them on the CPU). Off (offscreen pictures): made at once, so
    // every frame drawn is the same.
    void SetDeferredMipmaps(bool on) { deferMipmaps_ = on; }
    // The context outlives the renderer until the process ends: the destructor leaves the
    // meshes, textures, targets and programs in it instead of deleting them one by one.
    void LeaveObjectsToContext() { objectsLeftToContext_ = true; }

    struct GpuMesh;
    struct Target;
    struct Programs;
    struct LitPass;

private:
    // Scene side.
    void DrawWorld(const Camera& camera, const Target& target, bool screen);
    void BuildShadowPrograms();
    // Brings the shadow map up to date for `camera`'s view and returns where that view sits in it.
    GlShadowMap::Placement DrawShadowMap(const Camera& camera, float aspect);
    void DrawStaticCasters(const Frustum& light);
    void DrawMovingCasters(const Frustum& window, const Vec3& center);
    void DrawSky(const Mat4& viewProj, const SkyLighting& sky);
    // Starts a world pass: its lit uniforms, with the nearest point and spot lights that reach
    // into `frustum`.
    void BeginLitPass(const Frustum& frustum, const Mat4& viewProj, const GlShadowMap::Placement& shadowPlace,
                      const SkyLighting& sky, const Vec3& cameraPosition);
    void SetLights(LitProgram& program);
    // The build of the lit program a look draws with in this pass (made by its first use).
    LitProgram& LitBuildFor(const Material& material, bool shadowed);
    // `shadowReach`: the shadow map's volume, or null when this view draws no shadows.
    void DrawOpaque(const Frustum& frustum, const Vec3& eye, const Frustum* shadowReach);
    void DrawTransparent(const Mat4& viewProj);
    void DrawParticles(const Mat4& view, const Mat4& viewProj);
    // Adds the streaks of a stretched particle system to the vertices being gathered.
    void AppendStreaks(const ParticleSystem& system, const Vec3& right, const Vec3& up);
    unsigned RoundTexture();
    void UpdateStaticBatches();
    void UploadInstances(const DrawView& view);
    void DrawInstances(const GpuMesh& gpu, std::uint32_t first, std::uint32_t count);
    void DrawRange(const GpuMesh& gpu, std::uint32_t firstIndex, std::uint32_t indexCount);
    // Draws the cells of merged shadow casters that `light` sees.
    void DrawCasterCells(const GpuMesh& gpu, const MergedMesh& merged, const Frustum& light);
    // Adds the index ranges of `merged` that `frustum` sees to ranges_, with their distance and
    // whether they reach into `shadowReach` (when given).
    void VisibleRanges(const MergedMesh& merged, const Frustum& frustum, const Vec3& eye, int look,
                       const Frustum* shadowReach);
    // `shadowed`: the look draws with shadow lookups.
    void BindLook(const Material& material, bool shadowed);
    void UseIdentityInstance();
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
                  Color color, float scaleY, int width, int height, const UiTextEffects& effects = UiTextEffects());

    GpuMesh& MeshFor(const Mesh& mesh);
    unsigned TextureFor(const Texture* texture);
    unsigned TextureForFile(const std::string& path);
    void BindTexture(int unit, unsigned texture);
    void UseProgram(unsigned program);
    Target& TargetFor(const void* key, int width, int height);
    void ForgetUnusedTargets();
    void ForgetUnusedMeshes();
    void CountDraw(long long triangles);
    // Generates the smaller levels of pending textures for about `budgetSeconds`.
    void GeneratePendingMipmaps(double budgetSeconds);

    bool gles_;
    bool batching_ = true;
    std::unique_ptr<Programs> programs_;
    std::unique_ptr<LitPass> litPass_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<GlPostProcess> post_;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    std::map<std::string, unsigned> textures_;
    std::vector<unsigned> pendingMipmaps_;  // textures still drawn from their full size only
    bool deferMipmaps_ = false;
    bool objectsLeftToContext_ = false;
    std::map<const void*, std::unique_ptr<Target>> targets_;
    std::unique_ptr<Target> frame_;
    long frameNumber_ = 0;
    bool releaseHeap_ = false;     // this frame freed or left much heap
    long releaseHeapAfter_ = 0;    // give it back at the end of the frame after this one

    DrawList drawList_;
    DrawView view_;
    StaticBatcher batcher_;
    std::vector<std::unique_ptr<GpuMesh>> lookMeshes_;  // by look of batcher_
    std::unique_ptr<GpuMesh> casterMesh_;
    // Counts the changes of the merged static casters: the cached shadow map names the one it holds.
    std::uint64_t castersVersion_ = 1;
    struct CellRange {
        int look = 0;
        std::uint32_t firstIndex = 0, indexCount = 0;
        float distance = 0;
        bool shadowed = false;  // drawn with shadow lookups
    };
    std::vector<CellRange> ranges_;
    std::vector<float> instanceData_;
    std::vector<float> scratchVertices_;

    // What the GL context holds now, so unchanged state is not sent again.
    std::array<unsigned, 3> boundTextures_{};
    unsigned boundProgram_ = 0;
    const Material* boundLook_ = nullptr;
    const LitProgram* boundLookProgram_ = nullptr;
    std::uint64_t boundLookVersion_ = 0;
    bool boundLookShadows_ = false;

    unsigned whiteTexture_ = 0;
    unsigned roundTexture_ = 0;  // a white dot, clear at its edge, made by the first round particles
    GlShadowMap shadowMap_;
    unsigned emptyVao_ = 0;
    unsigned dynamicVao_ = 0;
    unsigned dynamicVbo_ = 0;
    unsigned instanceVbo_ = 0;
    FrameStats stats_;
    Vec2 canvasToPixels_{1, 1};
    std::vector<float> uiPending_;
    unsigned uiPendingTexture_ = 0;
    UiRect uiClip_;
    // The state tint and entrance alpha of the control or panel being drawn, for its subtree.
    Color uiTint_ = Color::White();
};

}  // namespace engine
