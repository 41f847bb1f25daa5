#include "engine/render/gl/GlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/HeapRelease.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Time.h"
#include "engine/render/gl/GlDriverClock.h"
#include "engine/render/gl/GlPostProcess.h"
#include "engine/render/gl/GlRendererParts.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

namespace {

constexpr float kShadowDistance = 45;
constexpr const char* kUntexturedDefines = "#define UNTEXTURED 1\n";
constexpr const char* kSunOnlyDefines = "#define UNTEXTURED 1\n#define SUN_ONLY 1\n";
// The soft shadow kernel: a rotated grid of five taps (each a filtered 2x2 comparison) about
// 1.7 texels out. Eight taps looked a little smoother but cost a software rasteriser more than
// the whole frame's budget for shadows.
constexpr const char* kShadowedDefines =
    "#define SHADOWS 1\n#define SHADOW_TAPS 5\n#define SHADOW_SPREAD 1.7\n"
    "#define SHADOW_KERNEL vec2(0.0, 0.0), vec2(0.94, 0.34), vec2(-0.34, 0.94), vec2(-0.94, -0.34), vec2(0.34, -0.94)\n";
// GPU copies of meshes not drawn for this many frames are let go.
constexpr long kMeshKeepFrames = 600;
// Forgetting meshes of at least this many bytes gives the freed heap back.
constexpr std::size_t kReleaseAfterForgetting = 1u << 20;
// Time a frame may spend generating the smaller levels of textures first drawn before it.
constexpr double kMipmapSecondsPerFrame = 0.004;
constexpr unsigned kNoTexture = ~0u;

GLuint Compile(GLenum kind, const char* body, bool gles, const char* defines) {
    std::string source = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    source += defines;
    source += body;
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("a shader does not compile: ") + log);
    }
    return shader;
}

// Returns the sun's direction towards the light and its colour times intensity.
void SunOf(const Light* sun, Vec3& direction, Vec3& color) {
    if (!sun) {
        direction = glm::normalize(Vec3{0.3f, 1, 0.2f});
        color = {0, 0, 0};
        return;
    }
    direction = -glm::normalize(sun->transform().forward());
    color = Vec3{sun->color.r, sun->color.g, sun->color.b} * sun->intensity;
}

// The same in linear light, for the lit shader.
void LinearSunOf(const Light* sun, Vec3& direction, Vec3& color) {
    SunOf(sun, direction, color);
    if (sun) color = SrgbToLinear(Vec3{sun->color.r, sun->color.g, sun->color.b}) * sun->intensity;
}

const Material& DefaultMaterial() {
    static const Material material(ShaderKind::Standard);
    return material;
}

// Points the instance attributes of the bound vertex array at `offset` bytes into the bound
// instance buffer.
void PointInstanceAttributes(std::size_t offset) {
    const GLsizei stride = kInstanceFloats * sizeof(float);
    for (unsigned column = 0; column < 4; ++column) {
        glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + column * 4 * sizeof(float)));
    }
    for (unsigned column = 0; column < 3; ++column) {
        glVertexAttribPointer(kNormalMatrixAttribute + column, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + (16 + column * 3) * sizeof(float)));
    }
}

void AppendInstance(std::vector<float>& out, const Mat4& model, const Mat3& normalMatrix) {
    const float* m = glm::value_ptr(model);
    const float* n = glm::value_ptr(normalMatrix);
    out.insert(out.end(), m, m + 16);
    out.insert(out.end(), n, n + 9);
}

}  // namespace

GLuint Program::Build(const char* vertex, const char* fragment, bool gles, const char* defines) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, gles, defines);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, gles, defines);
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("a shader program does not link: ") + log);
    }
    return id;
}

int Program::operator[](const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    int location = glGetUniformLocation(id, name);
    locations.emplace(name, location);
    return location;
}

void LitProgram::FindLocations() {
    auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
    viewProj = at("uViewProj");
    lightViewProj = at("uLightViewProj");
    sunDirection = at("uSunDirection");
    sunColor = at("uSunColor");
    ambient = at("uAmbient");
    groundAmbient = at("uGroundAmbient");
    time = at("uTime");
    pointDirection = at("uPointDirection");
    cameraPosition = at("uCameraPosition");
    fog = at("uFog");
    fogColor = at("uFogColor");
    pointCount = at("uPointCount");
    pointPosition = at("uPointPosition");
    pointColor = at("uPointColor");
    shadowMap = at("uShadowMap");
    shadowWindow = at("uShadowWindow");
    mainTex = at("uMainTex");
    detailTex = at("uDetailTex");
    color = at("uColor");
    lit = at("uLit");
    detail = at("uDetail");
    shadows = at("uShadows");
    mainST = at("uMainST");
    detailST = at("uDetailST");
    pointConeScale = at("uPointConeScale");
}

GlRenderer::GlRenderer(bool gles)
    : gles_(gles), programs_(std::make_unique<Programs>()), litPass_(std::make_unique<LitPass>()) {
    programs_->lit.Build(glsl::kLitVertex, glsl::kLitFragment, gles, kUntexturedDefines);
    programs_->lit.FindLocations();
    programs_->water.Build(glsl::kLitVertex, glsl::kLitFragment, gles, "#define WATER 1\n");
    programs_->water.FindLocations();
    programs_->sky.Build(glsl::kSkyVertex, glsl::kSkyFragment, gles);
    programs_->color.Build(glsl::kColorVertex, glsl::kColorFragment, gles);
    programs_->blit.Build(glsl::kBlitVertex, glsl::kBlitFragment, gles);
    text_ = std::make_unique<TextCache>();
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    post_ = std::make_unique<GlPostProcess>(gles, RenderQuality::IsSoftwareRenderer(rendererName ? rendererName : ""));

    const std::uint32_t white = 0xffffffffu;
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    boundTextures_.fill(kNoTexture);
}

// Mesa's compile is costly and the maps are 36 MB: the shadowed programs and the shadow map are
// made by the first frame that draws shadows, so a quality without shadows never makes them.
void GlRenderer::BuildShadowPrograms() {
    // The shadowed builds of the lit program are made by their first draw, like the others.
    if (!programs_->depth.id) programs_->depth.Build(glsl::kDepthVertex, glsl::kDepthFragment, gles_);
    if (shadowMap_.created()) return;
    shadowMap_.Create();
    boundTextures_.fill(kNoTexture);  // the texture unit now holds the map
}

GlRenderer::~GlRenderer() {
    post_.reset();
    if (objectsLeftToContext_) return;
    for (auto& [key, mesh] : meshes_) mesh->Release();
    for (auto& mesh : lookMeshes_) mesh->Release();
    if (casterMesh_) casterMesh_->Release();
    for (auto& [path, texture] : textures_) glDeleteTextures(1, &texture);
    for (auto& [key, target] : targets_) target->Release();
    if (frame_) frame_->Release();
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &roundTexture_);
    shadowMap_.Release();
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &dynamicVao_);
    glDeleteBuffers(1, &dynamicVbo_);
    glDeleteBuffers(1, &instanceVbo_);
    for (Program* p : {static_cast<Program*>(&programs_->lit), static_cast<Program*>(&programs_->litSunOnly),
                       static_cast<Program*>(&programs_->litTextured), static_cast<Program*>(&programs_->litShadowed),
                       static_cast<Program*>(&programs_->litShadowedUntextured),
                       static_cast<Program*>(&programs_->litShadowedSunOnly),
                       static_cast<Program*>(&programs_->water), &programs_->depth, &programs_->sky,
                       &programs_->skyTextured, &programs_->color, &programs_->blit}) {
        glDeleteProgram(p->id);
    }
}

void SampleLinearClamped() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Target::Create(int w, int h) {
    width = w;
    height = h;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SampleLinearClamped();
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("the offscreen framebuffer is not complete");
    }
}

void Target::Release() {
    if (!fbo) return;
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
}

GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
    auto& slot = meshes_[&mesh];
    if (!slot) slot = std::make_unique<GpuMesh>();
    // A mesh freed and another made at the same address, or one recalculated, has a new version.
    if (slot->version != mesh.version()) slot->Upload(mesh);
    slot->lastFrame = frameNumber_;
    return *slot;
}

void GlRenderer::ForgetUnusedMeshes() {
    std::size_t forgotten = 0;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frameNumber_ - it->second->lastFrame > kMeshKeepFrames) {
            forgotten += it->second->bytes;
            it->second->Release();
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    if (forgotten >= kReleaseAfterForgetting) releaseHeap_ = true;
}

unsigned GlRenderer::TextureFor(const Texture* texture) {
    return texture ? TextureForFile(texture->path()) : whiteTexture_;
}

unsigned GlRenderer::TextureForFile(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    unsigned id = whiteTexture_;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (rgba) {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        {
            GlDriverClock::Scope driver;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
            if (!deferMipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, deferMipmaps_ ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
        if (deferMipmaps_) pendingMipmaps_.push_back(id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // The upload bound the new texture to the active unit behind the cache's back.
        boundTextures_.fill(kNoTexture);
    } else {
        Log::Error("cannot read the picture " + path + ": " + IMG_GetError());
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (loaded) SDL_FreeSurface(loaded);
    textures_[path] = id;
    return id;
}

void GlRenderer::BindTexture(int unit, unsigned texture) {
    if (boundTextures_[static_cast<std::size_t>(unit)] == texture) return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTextures_[static_cast<std::size_t>(unit)] = texture;
}

void GlRenderer::UseProgram(unsigned program) {
    if (boundProgram_ == program) return;
    glUseProgram(program);
    boundProgram_ = program;
}

Target& GlRenderer::TargetFor(const void* key, int width, int height) {
    auto& slot = key ? targets_[key] : frame_;
    if (slot && (slot->width != width || slot->height != height)) {
        slot->Release();
        slot.reset();
    }
    if (!slot) {
        slot = std::make_unique<Target>();
        slot->Create(width, height);
    }
    slot->lastFrame = frameNumber_;
    return *slot;
}

void GlRenderer::ForgetUnusedTargets() {
    // A camera that stopped drawing into a panel (switched off, or gone with its scene) frees
    // its picture; it is made again if the camera comes back.
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second->lastFrame != frameNumber_) {
            it->second->Release();
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::CountDraw(long long triangles) {
    ++stats_.drawCalls;
    stats_.triangles += triangles;
}

void GlRenderer::DrawFrame(int width, int height) {
    stats_ = {};
    ++frameNumber_;
    // Other code (text uploads, the blit, another renderer) may have changed the bindings.
    boundTextures_.fill(kNoTexture);
    boundProgram_ = 0;
    boundLook_ = nullptr;
    width = std::max(width, 1);
    height = std::max(height, 1);
    CanvasScaler::SetDrawableSize(width, height);
    const Vec2 screen = CanvasScaler::ScreenSize();
    canvasToPixels_ = {static_cast<float>(width) / screen.x, static_cast<float>(height) / screen.y};
    Target& frame = TargetFor(nullptr, width, height);

    drawList_.Gather(DefaultMaterial(), batching_);
    UpdateStaticBatches();
    // Cameras that feed UI panels (the minimap) draw first, into their own targets.
    for (Camera* camera : RenderWorld::Cameras()) {
        if (!camera->renderToTexture) continue;
        Target& view = TargetFor(camera, std::max(64, width / 4), std::max(64, width / 4));
        DrawWorld(*camera, view, false);
    }
    ForgetUnusedTargets();
    if (Camera* camera = Camera::main()) {
        // The world may draw at a lower resolution or multisampled; it then comes over into
        // the frame before the interface goes on top.
        const GlPostProcess::Surface surface =
            post_->Begin(frame.fbo, width, height, RenderQuality::WorldScale(), RenderQuality::Antialiasing());
        Target world = frame;
        world.fbo = surface.fbo;
        world.width = surface.width;
        world.height = surface.height;
        DrawWorld(*camera, world, true);
        for (int i = post_->Finish(); i > 0; --i) CountDraw(1);
        boundProgram_ = 0;
    } else {
        GlDriverClock::Scope driver;
        glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    {
        GlDriverClock::Scope driver;
        glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
    }
    glViewport(0, 0, width, height);
    boundTextures_.fill(kNoTexture);
    DrawCanvases(width, height);
    DrawOverlay(width, height);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    boundProgram_ = 0;
    if (frameNumber_ % 60 == 0) ForgetUnusedMeshes();
    // From the second frame on: the first one is on screen as soon as it can be.
    if (frameNumber_ > 1) GeneratePendingMipmaps(kMipmapSecondsPerFrame);
    // The first frame follows the load and compiles the driver's shaders; a new merge follows
    // a scene switch and frees the last one: the heap they leave free goes back at the end of
    // the frame after, so the frame that shows the scene first does not wait for it.
    if (frameNumber_ == 1) releaseHeap_ = true;
    if (releaseHeapAfter_ && frameNumber_ > releaseHeapAfter_) {
        HeapRelease::ReturnFreedMemory();
        releaseHeapAfter_ = 0;
    }
    if (releaseHeap_ && !releaseHeapAfter_) releaseHeapAfter_ = frameNumber_;
    releaseHeap_ = false;
}

void GlRenderer::GeneratePendingMipmaps(double budgetSeconds) {
    if (pendingMipmaps_.empty()) return;
    const auto start = std::chrono::steady_clock::now();
    std::size_t done = 0;
    while (done < pendingMipmaps_.size()) {
        glBindTexture(GL_TEXTURE_2D, pendingMipmaps_[done]);
        {
            GlDriverClock::Scope driver;
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        ++done;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= budgetSeconds) break;
    }
    pendingMipmaps_.erase(pendingMipmaps_.begin(), pendingMipmaps_.begin() + static_cast<std::ptrdiff_t>(done));
    boundTextures_.fill(kNoTexture);
}

void GlRenderer::UpdateStaticBatches() {
    const auto& statics = drawList_.statics();
    // The shadow casters are merged by the first shadow map drawn (MergeCasters), and are only
    // on the GPU while shadows are drawn: turning shadows on again merges them anew.
    const bool shadows = RenderQuality::Shadows();
    if (!shadows && casterMesh_) {
        casterMesh_->Release();
        casterMesh_.reset();
        ++castersVersion_;
    }
    if (!shadows && shadowMap_.created()) {
        // Its 36 MB come back with the next frame that draws shadows.
        shadowMap_.Release();
        boundTextures_.fill(kNoTexture);
    }
    const bool castersWanted = shadows && !casterMesh_ && !batcher_.castersPending();
    if (!batcher_.Changed(statics) && !castersWanted) return;
    for (auto& mesh : lookMeshes_) mesh->Release();
    lookMeshes_.clear();
    ++castersVersion_;  // the casters are merged again from the new set
    releaseHeap_ = true;
    // Each merged mesh goes to the GPU as soon as it is made, and its CPU copy goes then: the
    // merge of a large scene is never held twice, nor whole.
    batcher_.BuildWithoutCasters(statics, [&](const MergedMesh& merged) {
        auto gpu = std::make_unique<GpuMesh>();
        gpu->Upload(merged.vertices, merged.indices, false);
        lookMeshes_.push_back(std::move(gpu));
    });
}

void GlRenderer::UploadInstances(const DrawView& view) {
    instanceData_.clear();
    for (const DrawItem* item : view.instances) AppendInstance(instanceData_, item->model, item->normalMatrix);
    for (const DrawItem* item : view.transparent) AppendInstance(instanceData_, item->model, item->normalMatrix);
    if (instanceData_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    GlDriverClock::Scope driver;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
                 GL_STREAM_DRAW);
}

void GlRenderer::DrawInstances(const GpuMesh& gpu, std::uint32_t first, std::uint32_t count) {
    if (count == 0 || gpu.indexCount == 0) return;
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    PointInstanceAttributes(static_cast<std::size_t>(first) * kInstanceFloats * sizeof(float));
    {
        GlDriverClock::Scope driver;
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, gpu.indexType, nullptr, static_cast<GLsizei>(count));
    }
    CountDraw(static_cast<long long>(gpu.indexCount / 3) * count);
}

void GlRenderer::DrawRange(const GpuMesh& gpu, std::uint32_t firstIndex, std::uint32_t indexCount) {
    if (indexCount == 0) return;
    glBindVertexArray(gpu.vao);
    {
        GlDriverClock::Scope driver;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), gpu.indexType,
                       reinterpret_cast<void*>(gpu.IndexOffset(firstIndex)));
    }
    CountDraw(indexCount / 3);
}

void GlRenderer::VisibleRanges(const MergedMesh& merged, const Frustum& frustum, const Vec3& eye, int look,
                               const Frustum* shadowReach) {
    if (merged.cells.empty() || !frustum.Sees(merged.bounds)) return;
    // Neighbouring visible cells are neighbours in the index buffer too: one draw covers them,
    // unless one lies in the shadow map's reach and the other does not.
    bool open = false;  // the last range ends at the cell before this one
    for (const MergedMesh::Cell& cell : merged.cells) {
        if (!frustum.Sees(cell.bounds)) {
            open = false;
            continue;
        }
        float distance = glm::length(cell.bounds.Center() - eye);
        const bool shadowed = shadowReach && shadowReach->Sees(cell.bounds);
        if (open && ranges_.back().shadowed != shadowed) open = false;
        if (open) {
            CellRange& last = ranges_.back();
            last.indexCount += cell.indexCount;
            last.distance = std::min(last.distance, distance);
            continue;
        }
        ranges_.push_back({look, cell.firstIndex, cell.indexCount, distance, shadowed});
        open = true;
    }
}

void GlRenderer::DrawCasterCells(const GpuMesh& gpu, const MergedMesh& merged, const Frustum& light) {
    if (merged.cells.empty() || !light.Sees(merged.bounds)) return;
    // Shadows fall along the light, so a cell beside the map's box casts none into it;
    // neighbouring cells in the box share a draw.
    std::uint32_t first = 0, count = 0;
    for (const MergedMesh::Cell& cell : merged.cells) {
        if (light.Sees(cell.bounds)) {
            if (count == 0) first = cell.firstIndex;
            count += cell.indexCount;
            continue;
        }
        DrawRange(gpu, first, count);
        count = 0;
    }
    DrawRange(gpu, first, count);
}

void GlRenderer::UseIdentityInstance() {
    // Merged geometry is in world space: the matrices its vertex arrays leave out read as these.
    for (unsigned column = 0; column < 4; ++column) {
        Vec4 c{0, 0, 0, 0};
        c[static_cast<int>(column)] = 1;
        glVertexAttrib4f(kModelAttribute + column, c.x, c.y, c.z, c.w);
    }
    for (unsigned column = 0; column < 3; ++column) {
        Vec3 c{0, 0, 0};
        c[static_cast<int>(column)] = 1;
        glVertexAttrib3f(kNormalMatrixAttribute + column, c.x, c.y, c.z);
    }
}

GlShadowMap::Placement GlRenderer::DrawShadowMap(const Camera& camera, float aspect) {
    Vec3 sunDirection, sunColor;
    SunOf(Light::Sun(), sunDirection, sunColor);
    const Transform& t = camera.transform();
    // The window covers the sphere round the view's slice from the near plane to `reach`: its
    // size depends only on the lens, never on where the camera looks, so turning does not swim.
    const float reach = std::min(kShadowDistance, camera.farClipPlane);
    const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float corner2 = tanY * tanY * (1 + aspect * aspect);  // squared off-axis spread per metre
    // The centre along the view axis that is equally far from the near and far corners.
    const float near = std::max(camera.nearClipPlane, 0.01f);
    float along = std::min(reach, 0.5f * (near + reach) * (1 + corner2));
    const float radius = std::sqrt((reach - along) * (reach - along) + reach * reach * corner2);
    const Vec3 center = t.position() + glm::normalize(t.forward()) * along;

    if (batcher_.castersPending()) {
        batcher_.MergeCasters(drawList_.statics(), [&](const MergedMesh& merged) {
            if (casterMesh_) casterMesh_->Release();
            casterMesh_ = std::make_unique<GpuMesh>();
            casterMesh_->UploadPositions(merged.vertices, merged.indices);
            ++castersVersion_;
        });
    }
    const GlShadowMap::Placement placement = shadowMap_.Place(sunDirection, center, radius, castersVersion_);
    const long long trianglesBefore = stats_.triangles;

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    Program& p = programs_->depth;
    UseProgram(p.id);
    glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, glm::value_ptr(placement.sampling));
    if (placement.redrawStatics) {
        shadowMap_.BeginStatics();
        DrawStaticCasters(Frustum(placement.sampling));
    }
    shadowMap_.BeginMoving();
    DrawMovingCasters(Frustum(placement.window), center);
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats_.shadowTriangles += stats_.triangles - trianglesBefore;
    return placement;
}

void GlRenderer::DrawStaticCasters(const Frustum& light) {
    UseIdentityInstance();
    if (casterMesh_) DrawCasterCells(*casterMesh_, batcher_.casters(), light);
}

void GlRenderer::DrawMovingCasters(const Frustum& window, const Vec3& center) {
    // Only the window is sampled: what casts no shadow into it is left out.
    drawList_.Prepare(window, center, true, view_, batching_);
    UploadInstances(view_);
    for (const DrawItem* item : view_.instances) shadowMap_.MarkMoving(item->bounds);
    for (const InstanceRun& run : view_.runs) DrawInstances(MeshFor(*run.mesh), run.first, run.count);
}

void GlRenderer::DrawSky(const Mat4& viewProj, const SkyLighting& look) {
    auto sky = RenderSettings::Skybox();
    if (!sky) return;
    auto texture = sky->mainTexture();
    if (texture && !programs_->skyTextured.id) {
        programs_->skyTextured.Build(glsl::kSkyVertex, glsl::kSkyFragment, gles_, "#define TEXTURED 1\n");
    }
    Program& p = texture ? programs_->skyTextured : programs_->sky;
    UseProgram(p.id);
    glUniformMatrix4fv(p["uInverseViewProj"], 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
    glUniform3fv(p["uSkyTint"], 1, glm::value_ptr(look.skyTint));
    glUniform3fv(p["uGroundColor"], 1, glm::value_ptr(look.ground));
    glUniform3fv(p["uHorizonColor"], 1, glm::value_ptr(look.horizon));
    glUniform1f(p["uExposure"], look.exposure);
    glUniform1f(p["uRotation"], look.rotation);
    Vec3 sunDirection, sunColor;
    SunOf(Light::Sun(), sunDirection, sunColor);
    glUniform3fv(p["uSunDirection"], 1, glm::value_ptr(sunDirection));
    glUniform3fv(p["uSunColor"], 1, glm::value_ptr(sunColor));
    BindTexture(0, TextureFor(texture.get()));
    boundLook_ = nullptr;  // unit 0 no longer holds the last look's picture
    glUniform1i(p["uSkyTex"], 0);
    // On the far plane: it passes the depth test only where nothing was drawn.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    {
        GlDriverClock::Scope driver;
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    CountDraw(1);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawWorld(const Camera& camera, const Target& target, bool screen) {
    const float aspect = static_cast<float>(target.width) / static_cast<float>(target.height);
    const Mat4 view = camera.ViewMatrix();
    const Mat4 viewProj = camera.ProjectionMatrix(aspect) * view;
    const Frustum frustum(viewProj);
    const Vec3 cameraPosition = camera.transform().position();
    Light* sun = Light::Sun();

    GlShadowMap::Placement shadowPlace;
    bool shadows = sun && sun->shadows && screen && RenderQuality::Shadows();
    if (shadows) {
        BuildShadowPrograms();
        shadowPlace = DrawShadowMap(camera, aspect);
    }

    const Color& background = camera.backgroundColor;
    bool sky = camera.clearFlags == CameraClear::Skybox && RenderSettings::Skybox();
    const SkyLighting look = SkyLighting::From(RenderSettings::Active(), RenderSettings::Skybox().get(), sky);
    {
        GlDriverClock::Scope driver;
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(0, 0, target.width, target.height);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        if (camera.clearFlags == CameraClear::SolidColor || (camera.clearFlags == CameraClear::Skybox && !sky)) {
            glClearColor(background.r, background.g, background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (camera.clearFlags != CameraClear::Nothing) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the world is left-handed: front faces wind clockwise after the z flip

    boundLook_ = nullptr;
    boundLookProgram_ = nullptr;
    BindTexture(2, shadowMap_.texture());
    BeginLitPass(frustum, viewProj, shadowPlace, look, cameraPosition);

    drawList_.Prepare(frustum, cameraPosition, false, view_, batching_);
    UploadInstances(view_);
    // What lies wholly outside the shadow map gets no shadow lookups: it draws with the build
    // of the lit program that has none, and looks the same.
    const Frustum shadowReach(shadowPlace.window);
    DrawOpaque(frustum, cameraPosition, shadows ? &shadowReach : nullptr);
    // The sky goes after the opaque world and only where it left the cleared depth, so none of
    // its pixels are shaded twice; what is see-through blends over it as before.
    if (sky) DrawSky(viewProj, look);
    DrawTransparent(viewProj);
    DrawParticles(view, viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void GlRenderer::BeginLitPass(const Frustum& frustum, const Mat4& viewProj, const GlShadowMap::Placement& shadowPlace,
                              const SkyLighting& look, const Vec3& cameraPosition) {
    LitPass& pass = *litPass_;
    ++pass.number;
    pass.viewProj = viewProj;
    pass.lightViewProj = shadowPlace.sampling;
    pass.shadowWindow = shadowPlace.windowUv;
    pass.look = look;
    pass.cameraPosition = cameraPosition;
    // Up to four point and spot lights, nearest to the camera first.
    const Light* points[kMaxPointLights] = {};
    float distances[kMaxPointLights] = {};
    int pointCount = 0;
    for (const Light* light : RenderWorld::Lights()) {
        if (light->type == LightType::Directional) continue;
        float d = glm::length(light->transform().position() - cameraPosition);
        // Insertion into the short list; a light as near as one already listed goes after it.
        int at = pointCount;
        while (at > 0 && distances[at - 1] > d) --at;
        if (at >= kMaxPointLights) continue;
        for (int i = std::min(pointCount, kMaxPointLights - 1); i > at; --i) {
            points[i] = points[i - 1];
            distances[i] = distances[i - 1];
        }
        points[at] = light;
        distances[at] = d;
        pointCount = std::min(pointCount + 1, kMaxPointLights);
    }
    // Of those, the ones whose reach the view sees: a light lights nothing beyond its range, so
    // the others add nothing to any pixel drawn.
    pass.pointCount = 0;
    for (int i = 0; i < pointCount; ++i) {
        const Light& light = *points[i];
        const Vec3 position = light.transform().position();
        const float range = std::max(light.range, 0.01f);
        if (!frustum.Sees(Bounds{position - Vec3(range), position + Vec3(range)})) continue;
        const int k = pass.pointCount++;
        pass.pointPositions[k] = Vec4{position, 1 / range};
        pass.pointColors[k] = SrgbToLinear(Vec3{light.color.r, light.color.g, light.color.b}) * light.intensity;
        // A spot light's axis, the cosine of its outer half angle and one over the width of its
        // soft edge, which reaches 35 % of the way from there to the axis; a point light's bound
        // of -2 and scale of 1 put every ray inside.
        const float outer = std::cos(glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f));
        const bool spot = light.type == LightType::Spot;
        pass.pointDirections[k] = spot ? Vec4{glm::normalize(light.transform().forward()), outer} : Vec4{0, -1, 0, -2};
        pass.pointConeScales[k] = spot ? 1 / (0.35f * (1 - outer)) : 1.0f;
    }
}

void GlRenderer::SetLights(LitProgram& p) {
    const LitPass& pass = *litPass_;
    const SkyLighting& look = pass.look;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProj));
    glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, glm::value_ptr(pass.lightViewProj));
    glUniform4fv(p.shadowWindow, 1, glm::value_ptr(pass.shadowWindow));
    glUniform1f(p.time, Time::time());
    glUniform1i(p.shadowMap, 2);
    glUniform1i(p.mainTex, 0);
    glUniform1i(p.detailTex, 1);
    Vec3 sunDirection, sunColor;
    LinearSunOf(Light::Sun(), sunDirection, sunColor);
    glUniform3fv(p.sunDirection, 1, glm::value_ptr(sunDirection));
    glUniform3fv(p.sunColor, 1, glm::value_ptr(sunColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(look.ambientLinear));
    glUniform3fv(p.groundAmbient, 1, glm::value_ptr(look.groundAmbientLinear));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(pass.cameraPosition));
    const float fogScale = look.fog ? 1 / std::max(look.fogEnd - look.fogStart, 0.001f) : 0.0f;
    glUniform4f(p.fog, look.fogStart, fogScale, 0, 0);
    glUniform3fv(p.fogColor, 1, glm::value_ptr(look.fogLinear));
    glUniform1i(p.pointCount, pass.pointCount);
    glUniform4fv(p.pointPosition, kMaxPointLights, glm::value_ptr(pass.pointPositions[0]));
    glUniform3fv(p.pointColor, kMaxPointLights, glm::value_ptr(pass.pointColors[0]));
    glUniform4fv(p.pointDirection, kMaxPointLights, glm::value_ptr(pass.pointDirections[0]));
    glUniform1fv(p.pointConeScale, kMaxPointLights, pass.pointConeScales);
}

LitProgram& GlRenderer::LitBuildFor(const Material& m, bool shadowed) {
    if (m.IsKeywordEnabled(Material::kWaterKeyword)) return programs_->water;
    const bool textured =
        m.mainTexture() || (m.GetTexture(Material::kDetailAlbedoMap) && m.IsKeywordEnabled(Material::kDetailAlbedoMap));
    const bool pointLights = litPass_->pointCount > 0;
    Programs& all = *programs_;
    LitProgram& p = shadowed ? (textured ? all.litShadowed : pointLights ? all.litShadowedUntextured : all.litShadowedSunOnly)
                             : (textured ? all.litTextured : pointLights ? all.lit : all.litSunOnly);
    if (!p.id) {
        std::string defines = shadowed ? kShadowedDefines : "";
        if (!textured) defines += pointLights ? kUntexturedDefines : kSunOnlyDefines;
        p.Build(glsl::kLitVertex, glsl::kLitFragment, gles_, defines.c_str());
        p.FindLocations();
    }
    return p;
}

void GlRenderer::BindLook(const Material& m, bool shadowed) {
    LitProgram& p = LitBuildFor(m, shadowed);
    UseProgram(p.id);
    if (p.pass != litPass_->number) {
        SetLights(p);
        p.pass = litPass_->number;
    }
    if (boundLook_ == &m && boundLookVersion_ == m.version() && boundLookShadows_ == shadowed &&
        boundLookProgram_ == &p) {
        return;
    }
    Color c = m.color();
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    glUniform1i(p.lit, m.shader() == ShaderKind::Unlit ? 0 : 1);
    glUniform1i(p.shadows, shadowed ? 1 : 0);
    Vec2 scale = m.mainTextureScale(), offset = m.mainTextureOffset();
    glUniform4f(p.mainST, scale.x, scale.y, offset.x, offset.y);
    unsigned main = TextureFor(m.mainTexture().get());
    auto detail = m.GetTexture(Material::kDetailAlbedoMap);
    bool useDetail = detail && m.IsKeywordEnabled(Material::kDetailAlbedoMap);
    unsigned detailTexture = useDetail ? TextureFor(detail.get()) : whiteTexture_;
    glUniform1i(p.detail, useDetail ? 1 : 0);
    Vec2 dScale = m.GetTextureScale(Material::kDetailAlbedoMap), dOffset = m.GetTextureOffset(Material::kDetailAlbedoMap);
    glUniform4f(p.detailST, dScale.x, dScale.y, dOffset.x, dOffset.y);
    BindTexture(0, main);
    BindTexture(1, detailTexture);
    boundLook_ = &m;
    boundLookVersion_ = m.version();
    boundLookShadows_ = shadowed;
    boundLookProgram_ = &p;
}

void GlRenderer::DrawOpaque(const Frustum& frustum, const Vec3& eye, const Frustum* shadowReach) {
    glDisable(GL_BLEND);
    UseIdentityInstance();
    // The visible parts of every look, nearest first, so the depth test spares the fragment
    // work of what lies behind (a software renderer pays for every shaded pixel).
    const auto& looks = batcher_.looks();
    ranges_.clear();
    for (std::size_t i = 0; i < looks.size() && i < lookMeshes_.size(); ++i) {
        VisibleRanges(looks[i], frustum, eye, static_cast<int>(i), looks[i].receiveShadows ? shadowReach : nullptr);
    }
    std::stable_sort(ranges_.begin(), ranges_.end(),
                     [](const CellRange& a, const CellRange& b) { return a.distance < b.distance; });
    for (const CellRange& range : ranges_) {
        const MergedMesh& look = looks[static_cast<std::size_t>(range.look)];
        BindLook(look.material ? *look.material : DefaultMaterial(), range.shadowed);
        DrawRange(*lookMeshes_[static_cast<std::size_t>(range.look)], range.firstIndex, range.indexCount);
    }
    for (const InstanceRun& run : view_.runs) {
        BindLook(*run.material, shadowReach && run.receiveShadows);
        DrawInstances(MeshFor(*run.mesh), run.first, run.count);
    }
}

void GlRenderer::DrawTransparent(const Mat4& viewProj) {
    // Farthest first. Neighbouring sprites with the same picture share one draw; a mesh
    // between them ends the run.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const auto firstInstance = static_cast<std::uint32_t>(view_.instances.size());
    scratchVertices_.clear();
    unsigned spriteTexture = whiteTexture_;
    auto flushSprites = [&] {
        if (scratchVertices_.empty()) return;
        Program& c = programs_->color;
        UseProgram(c.id);
        glUniformMatrix4fv(c["uMatrix"], 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(c["uTex"], 0);
        UiTriangles(scratchVertices_, spriteTexture);
        scratchVertices_.clear();
    };
    for (std::size_t k = 0; k < view_.transparent.size(); ++k) {
        const DrawItem& d = *view_.transparent[k];
        if (d.mesh) {
            flushSprites();
            BindLook(*d.material, false);
            DrawInstances(MeshFor(*d.mesh), firstInstance + static_cast<std::uint32_t>(k), 1);
            continue;
        }
        const auto* sprite = static_cast<const SpriteRenderer*>(d.renderer);
        unsigned texture = sprite->sprite ? TextureForFile(sprite->sprite->path()) : whiteTexture_;
        if (texture != spriteTexture) {
            flushSprites();
            spriteTexture = texture;
        }
        Vec2 half = sprite->size() * 0.5f;
        Color tint = sprite->color;
        Color m = d.material->color();
        tint = {tint.r * m.r, tint.g * m.g, tint.b * m.b, tint.a * m.a};
        float u0 = sprite->flipX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = sprite->flipY ? 0.0f : 1.0f, v1 = 1 - v0;
        // The sprite faces -z like a quad: +x of the picture is -x of the object seen from the front.
        const Vec3 corners[4] = {Vec3(d.model * Vec4(half.x, -half.y, 0, 1)), Vec3(d.model * Vec4(-half.x, -half.y, 0, 1)),
                                 Vec3(d.model * Vec4(-half.x, half.y, 0, 1)), Vec3(d.model * Vec4(half.x, half.y, 0, 1))};
        const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (int i : {0, 1, 2, 0, 2, 3}) {
            scratchVertices_.insert(scratchVertices_.end(), {corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y,
                                                             tint.r, tint.g, tint.b, tint.a});
        }
    }
    flushSprites();
}

void GlRenderer::DrawParticles(const Mat4& view, const Mat4& viewProj) {
    Program& c = programs_->color;
    UseProgram(c.id);
    glUniformMatrix4fv(c["uMatrix"], 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(c["uTex"], 0);
    const Vec3 right{view[0][0], view[1][0], view[2][0]};
    const Vec3 up{view[0][1], view[1][1], view[2][1]};
    // Systems in a row that look the same (same picture, or round dots) share one draw.
    scratchVertices_.clear();
    unsigned texture = whiteTexture_;
    auto flush = [&] {
        if (scratchVertices_.empty()) return;
        UiTriangles(scratchVertices_, texture);
        scratchVertices_.clear();
    };
    for (ParticleSystem* system : RenderWorld::Particles()) {
        const auto& particles = system->particles();
        if (particles.empty()) continue;
        auto picture = system->material ? system->material->mainTexture() : nullptr;
        unsigned systemTexture = picture ? TextureFor(picture.get()) : RoundTexture();
        if (systemTexture != texture) {
            flush();
            texture = systemTexture;
        }
        if (system->stretch > 0) {
            AppendStreaks(*system, right, up);
            continue;
        }
        for (const auto& particle : particles) {
            float t = Clamp01(particle.age / particle.lifetime);
            float size = Lerp(system->startSize, system->endSize, t) * 0.5f;
            Color s = system->startColor, e = system->endColor;
            Color k{Lerp(s.r, e.r, t), Lerp(s.g, e.g, t), Lerp(s.b, e.b, t), Lerp(s.a, e.a, t)};
            Vec3 corners[4] = {particle.position + (-right - up) * size, particle.position + (right - up) * size,
                               particle.position + (right + up) * size, particle.position + (-right + up) * size};
            Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int i : {0, 1, 2, 0, 2, 3}) {
                scratchVertices_.insert(scratchVertices_.end(),
                                        {corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y, k.r, k.g, k.b, k.a});
            }
        }
    }
    flush();
}

unsigned GlRenderer::RoundTexture() {
    if (roundTexture_) return roundTexture_;
    // White, with an alpha that falls from 1 at the middle to 0 at the inscribed circle's edge;
    // filtered reads between the texels follow the straight fall closely.
    constexpr int kSize = 64;
    std::vector<std::uint32_t> pixels(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize - 0.5f,
                        v = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
            const float alpha = std::clamp(1 - std::sqrt(u * u + v * v) * 2, 0.0f, 1.0f);
            pixels[static_cast<std::size_t>(y * kSize + x)] =
                0x00ffffffu | static_cast<std::uint32_t>(std::lround(alpha * 255)) << 24;
        }
    }
    glGenTextures(1, &roundTexture_);
    glBindTexture(GL_TEXTURE_2D, roundTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    SampleLinearClamped();
    boundTextures_.fill(kNoTexture);  // the upload bound it to the active unit
    return roundTexture_;
}

void GlRenderer::AppendStreaks(const ParticleSystem& system, const Vec3& right, const Vec3& up) {
    // A thin quad along each particle's motion, turned about that line to face the camera.
    const Vec3 facing = glm::cross(right, up);
    const float half = system.startSize * 0.5f;
    for (const auto& particle : system.particles()) {
        const float t = Clamp01(particle.age / particle.lifetime);
        const Color s = system.startColor, e = system.endColor;
        const Color k{Lerp(s.r, e.r, t), Lerp(s.g, e.g, t), Lerp(s.b, e.b, t), Lerp(s.a, e.a, t)};
        const Vec3 head = particle.position, tail = particle.position - particle.velocity * system.stretch;
        Vec3 side = glm::cross(head - tail, facing);
        const float length = glm::length(side);
        side = length > 1e-5f ? side / length * half : right * half;
        const Vec3 corners[4] = {tail - side, tail + side, head + side, head - side};
        const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i : {0, 1, 2, 0, 2, 3}) {
            scratchVertices_.insert(scratchVertices_.end(), {corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y,
                                                             k.r, k.g, k.b, i == 0 || i == 1 ? 0.0f : k.a});
        }
    }
}

void GlRenderer::Blit(unsigned target, int width, int height) {
    if (!frame_) return;
    GlDriverClock::Scope driver;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    Program& p = programs_->blit;
    glUseProgram(p.id);
    boundProgram_ = p.id;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame_->color);
    boundTextures_[0] = frame_->color;
    glUniform1i(p["uTex"], 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(int& width, int& height) {
    width = frame_ ? frame_->width : 0;
    height = frame_ ? frame_->height : 0;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    if (!frame_) return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, frame_->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // OpenGL's rows start at the bottom; pictures start at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> line(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(a, a + row, line.data());
        std::copy(b, b + row, a);
        std::copy(line.data(), line.data() + row, b);
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

}  // namespace engine
