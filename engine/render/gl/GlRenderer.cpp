#include "engine/render/gl/GlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GlRendererParts.h"
#include "engine/render/gl/GlShaders.h"

namespace engine {

namespace {

constexpr int kShadowMapSize = 2048;
constexpr float kShadowDistance = 80;
constexpr float kBatchCell = 64;

GLuint Compile(GLenum kind, const char* body, bool gles) {
    std::string source = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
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

// The six planes of a view-projection matrix, each as (normal, distance), normals inward.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool Sees(const Bounds& b) const {
        for (const Vec4& p : planes) {
            Vec3 n{p.x, p.y, p.z};
            Vec3 corner{n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y, n.z >= 0 ? b.max.z : b.min.z};
            if (glm::dot(n, corner) + p.w < 0) return false;
        }
        return true;
    }
};

const Material& DefaultMaterial() {
    static const Material material(ShaderKind::Standard);
    return material;
}

const Material& MaterialOf(const Renderer& renderer) {
    const auto& materials = renderer.sharedMaterials();
    if (!materials.empty() && materials[0]) return *materials[0];
    return DefaultMaterial();
}

// Materials that look the same batch together, whichever object each renderer holds.
std::uint64_t ContentKey(const Material& m) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    ShaderKind shader = m.shader();
    mix(&shader, sizeof shader);
    for (const auto& [name, color] : m.colors()) {
        mix(name.data(), name.size());
        mix(&color, sizeof color);
    }
    for (const auto& [name, value] : m.floats()) {
        mix(name.data(), name.size());
        mix(&value, sizeof value);
    }
    for (const auto& [name, slot] : m.textures()) {
        const Texture* texture = slot.texture.get();
        mix(name.data(), name.size());
        mix(&texture, sizeof texture);
        mix(&slot.offset, sizeof slot.offset);
        mix(&slot.scale, sizeof slot.scale);
    }
    for (const auto& keyword : m.keywords()) mix(keyword.data(), keyword.size());
    return h;
}

bool IsTransparent(const Material& m) {
    return m.shader() == ShaderKind::Transparent || m.shader() == ShaderKind::Sprite ||
           m.shader() == ShaderKind::Particle;
}

}  // namespace

GLuint Program::Build(const char* vertex, const char* fragment, bool gles) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, gles);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, gles);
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

GlRenderer::GlRenderer(bool gles) : gles_(gles), programs_(std::make_unique<Programs>()) {
    programs_->lit.Build(glsl::kLitVertex, glsl::kLitFragment, gles);
    programs_->depth.Build(glsl::kDepthVertex, glsl::kDepthFragment, gles);
    programs_->sky.Build(glsl::kSkyVertex, glsl::kSkyFragment, gles);
    programs_->color.Build(glsl::kColorVertex, glsl::kColorFragment, gles);
    programs_->blit.Build(glsl::kBlitVertex, glsl::kBlitFragment, gles);
    text_ = std::make_unique<TextCache>();

    const std::uint32_t white = 0xffffffffu;
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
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
}

GlRenderer::~GlRenderer() {
    for (auto& [key, mesh] : meshes_) mesh->Release();
    for (auto& batch : batches_) batch->mesh.Release();
    for (auto& [path, texture] : textures_) glDeleteTextures(1, &texture);
    for (auto& [key, target] : targets_) target->Release();
    if (frame_) frame_->Release();
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &dynamicVao_);
    glDeleteBuffers(1, &dynamicVbo_);
    for (Program* p : {&programs_->lit, &programs_->depth, &programs_->sky, &programs_->color, &programs_->blit}) {
        glDeleteProgram(p->id);
    }
}

void GpuMesh::Upload(const Mesh& mesh, const Mat4* toWorld) {
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * 8);
    Mat3 normalMatrix = toWorld ? glm::inverseTranspose(Mat3(*toWorld)) : Mat3(1);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3 p = mesh.positions[i];
        Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0};
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{0, 0};
        if (toWorld) {
            p = Vec3(*toWorld * Vec4(p, 1));
            n = glm::normalize(normalMatrix * n);
        }
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    for (std::uint32_t index : mesh.indices) {
        if (index < mesh.positions.size()) indices.push_back(index);
    }
    indices.resize(indices.size() / 3 * 3);
    Append(vertices, indices);
}

void GpuMesh::Append(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices) {
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    indexCount = static_cast<int>(indices.size());
}

void GpuMesh::Release() {
    if (!vao) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
    vao = vbo = ebo = 0;
}

void Target::Create(int w, int h) {
    width = w;
    height = h;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        slot->Upload(mesh, nullptr);
    }
    return *slot;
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
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } else {
        Log::Error("cannot read the picture " + path + ": " + IMG_GetError());
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (loaded) SDL_FreeSurface(loaded);
    textures_[path] = id;
    return id;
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
    return *slot;
}

void GlRenderer::CountDraw(long long triangles) {
    ++stats_.drawCalls;
    stats_.triangles += triangles;
}

void GlRenderer::DrawFrame(int width, int height) {
    stats_ = {};
    width = std::max(width, 1);
    height = std::max(height, 1);
    canvasToPixels_ = {static_cast<float>(width) / 1280.0f, static_cast<float>(height) / 720.0f};
    Target& frame = TargetFor(nullptr, width, height);

    // Cameras that feed UI panels (the minimap) draw first, into their own targets.
    for (Camera* camera : RenderWorld::Cameras()) {
        if (!camera->renderToTexture) continue;
        Target& view = TargetFor(camera, std::max(64, width / 4), std::max(64, width / 4));
        DrawWorld(*camera, view, false);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
    glViewport(0, 0, width, height);
    if (Camera* camera = Camera::main()) {
        DrawWorld(*camera, frame, true);
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
    glViewport(0, 0, width, height);
    DrawCanvases(width, height);
    DrawOverlay(width, height);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawShadowMap(const Camera& camera, Mat4& lightViewProj) {
    Vec3 sunDirection, sunColor;
    SunOf(Light::Sun(), sunDirection, sunColor);
    const Transform& t = camera.transform();
    float reach = std::min(kShadowDistance, camera.farClipPlane);
    Vec3 center = t.position() + glm::normalize(t.forward()) * (reach * 0.4f);
    float radius = reach * 0.6f;
    // Snapping the centre to whole shadow texels keeps the edges still while the camera moves.
    float texel = 2 * radius / kShadowMapSize;
    Vec3 up = std::abs(sunDirection.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Mat4 lightView = glm::lookAt(center + sunDirection * 200.0f, center, up);
    Vec4 origin = lightView * Vec4(center, 1);
    Vec2 snap{std::round(origin.x / texel) * texel - origin.x, std::round(origin.y / texel) * texel - origin.y};
    lightView = glm::translate(Mat4(1), Vec3{snap, 0}) * lightView;
    lightViewProj = glm::ortho(-radius, radius, -radius, radius, 1.0f, 400.0f) * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    Program& p = programs_->depth;
    glUseProgram(p.id);
    glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, glm::value_ptr(lightViewProj));
    Frustum frustum(lightViewProj);
    const Mat4 identity(1);
    for (const auto& batch : batches_) {
        if (!batch->castShadows || !frustum.Sees(batch->bounds)) continue;
        glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, glm::value_ptr(identity));
        glBindVertexArray(batch->mesh.vao);
        glDrawElements(GL_TRIANGLES, batch->mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        CountDraw(batch->mesh.indexCount / 3);
    }
    for (Renderer* renderer : RenderWorld::Renderers()) {
        auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer);
        if (!meshRenderer || meshRenderer->isStatic || !meshRenderer->castShadows) continue;
        const Mesh* mesh = meshRenderer->mesh();
        if (!mesh || IsTransparent(MaterialOf(*meshRenderer)) || !frustum.Sees(meshRenderer->WorldBounds())) continue;
        GpuMesh& gpu = MeshFor(*mesh);
        glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, glm::value_ptr(meshRenderer->transform().LocalToWorld()));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        CountDraw(gpu.indexCount / 3);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::DrawSky(const Camera&, const Mat4& viewProj) {
    auto sky = RenderSettings::Skybox();
    if (!sky) return;
    Program& p = programs_->sky;
    glUseProgram(p.id);
    glUniformMatrix4fv(p["uInverseViewProj"], 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
    auto rgb = [](const Color& c) { return Vec3{c.r, c.g, c.b}; };
    Vec3 tint = sky->HasProperty("_SkyTint") ? rgb(sky->GetColor("_SkyTint")) : Vec3{0.32f, 0.52f, 0.86f};
    Vec3 ground = sky->HasProperty("_GroundColor") ? rgb(sky->GetColor("_GroundColor")) : Vec3{0.37f, 0.35f, 0.34f};
    Vec3 horizon = sky->HasProperty("_HorizonColor") ? rgb(sky->GetColor("_HorizonColor")) : Vec3{0.78f, 0.84f, 0.9f};
    float exposure = sky->HasProperty(Material::kExposure) ? sky->GetFloat(Material::kExposure) : 1.0f;
    glUniform3fv(p["uSkyTint"], 1, glm::value_ptr(tint));
    glUniform3fv(p["uGroundColor"], 1, glm::value_ptr(ground));
    glUniform3fv(p["uHorizonColor"], 1, glm::value_ptr(horizon));
    glUniform1f(p["uExposure"], exposure);
    glUniform1f(p["uRotation"], sky->GetFloat(Material::kRotation));
    Vec3 sunDirection, sunColor;
    SunOf(Light::Sun(), sunDirection, sunColor);
    glUniform3fv(p["uSunDirection"], 1, glm::value_ptr(sunDirection));
    glUniform3fv(p["uSunColor"], 1, glm::value_ptr(sunColor));
    auto texture = sky->mainTexture();
    glUniform1i(p["uTextured"], texture ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(texture.get()));
    glUniform1i(p["uSkyTex"], 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    CountDraw(1);
    glDepthMask(GL_TRUE);
}

void GlRenderer::RebuildStaticBatches() {
    // The key changes whenever the set of static renderers changes.
    std::uint64_t key = 1469598103934665603ull;
    std::vector<MeshRenderer*> statics;
    for (Renderer* renderer : RenderWorld::Renderers()) {
        auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer);
        if (!meshRenderer || !meshRenderer->isStatic || !meshRenderer->mesh()) continue;
        if (IsTransparent(MaterialOf(*meshRenderer))) continue;
        statics.push_back(meshRenderer);
        key = (key ^ meshRenderer->Id().index) * 1099511628211ull;
        key = (key ^ ContentKey(MaterialOf(*meshRenderer))) * 1099511628211ull;
    }
    if (key == batchKey_) return;
    batchKey_ = key;
    for (auto& batch : batches_) batch->mesh.Release();
    batches_.clear();

    struct Group {
        const Material* material = nullptr;
        std::shared_ptr<Material> owner;
        bool castShadows = true;
        std::vector<float> vertices;
        std::vector<std::uint32_t> indices;
        Bounds bounds;
        bool empty = true;
    };
    std::map<std::tuple<std::uint64_t, bool, int, int>, Group> groups;
    for (MeshRenderer* renderer : statics) {
        const Mesh& mesh = *renderer->mesh();
        Mat4 toWorld = renderer->transform().LocalToWorld();
        Bounds bounds = renderer->WorldBounds();
        Vec3 c = bounds.Center();
        const Material& material = MaterialOf(*renderer);
        auto cellKey = std::make_tuple(ContentKey(material), renderer->castShadows, static_cast<int>(std::floor(c.x / kBatchCell)),
                                       static_cast<int>(std::floor(c.z / kBatchCell)));
        Group& g = groups[cellKey];
        g.material = &material;
        if (!g.owner && !renderer->sharedMaterials().empty()) g.owner = renderer->sharedMaterials()[0];
        g.castShadows = renderer->castShadows;
        if (g.empty) g.bounds = bounds;
        else g.bounds.Encapsulate(bounds);
        g.empty = false;
        Mat3 normalMatrix = glm::inverseTranspose(Mat3(toWorld));
        auto base = static_cast<std::uint32_t>(g.vertices.size() / 8);
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            Vec3 p = Vec3(toWorld * Vec4(mesh.positions[i], 1));
            Vec3 n = glm::normalize(normalMatrix * (i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0}));
            Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{0, 0};
            g.vertices.insert(g.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        }
        std::size_t whole = mesh.indices.size() / 3 * 3;
        for (std::size_t i = 0; i < whole; ++i) {
            std::uint32_t index = mesh.indices[i];
            g.indices.push_back(base + (index < mesh.positions.size() ? index : 0));
        }
    }
    for (auto& [cellKey, g] : groups) {
        auto batch = std::make_unique<Batch>();
        batch->material = g.owner;
        batch->castShadows = g.castShadows;
        batch->bounds = g.bounds;
        batch->mesh.Append(g.vertices, g.indices);
        batches_.push_back(std::move(batch));
    }
}

void GlRenderer::DrawWorld(const Camera& camera, const Target& target, bool screen) {
    const float aspect = static_cast<float>(target.width) / static_cast<float>(target.height);
    const Mat4 view = camera.ViewMatrix();
    const Mat4 viewProj = camera.ProjectionMatrix(aspect) * view;
    const Frustum frustum(viewProj);
    const Vec3 cameraPosition = camera.transform().position();
    RenderSettings* settings = RenderSettings::Active();
    Light* sun = Light::Sun();
    Vec3 sunDirection, sunColor;
    SunOf(sun, sunDirection, sunColor);
    RebuildStaticBatches();

    Mat4 lightViewProj(1);
    bool shadows = sun && sun->shadows && screen;
    if (shadows) DrawShadowMap(camera, lightViewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color& background = camera.backgroundColor;
    bool sky = camera.clearFlags == CameraClear::Skybox && RenderSettings::Skybox();
    if (camera.clearFlags == CameraClear::SolidColor || (camera.clearFlags == CameraClear::Skybox && !sky)) {
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags != CameraClear::Nothing) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (sky) DrawSky(camera, viewProj);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the world is left-handed: front faces wind clockwise after the z flip

    Program& p = programs_->lit;
    glUseProgram(p.id);
    glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p["uLightViewProj"], 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(p["uSunDirection"], 1, glm::value_ptr(sunDirection));
    glUniform3fv(p["uSunColor"], 1, glm::value_ptr(sunColor));
    Color ambient = settings ? settings->ambientLight : Color{0.45f, 0.47f, 0.52f, 1};
    glUniform3f(p["uAmbient"], ambient.r, ambient.g, ambient.b);
    glUniform3fv(p["uCameraPosition"], 1, glm::value_ptr(cameraPosition));
    if (settings && settings->fog) {
        glUniform4f(p["uFog"], settings->fogStartDistance, settings->fogEndDistance, 1, 0);
        glUniform3f(p["uFogColor"], settings->fogColor.r, settings->fogColor.g, settings->fogColor.b);
    } else {
        glUniform4f(p["uFog"], 0, 1, 0, 0);
    }
    // Up to four point and spot lights, nearest to the camera first.
    std::vector<Light*> points;
    for (Light* light : RenderWorld::Lights()) {
        if (light->type != LightType::Directional) points.push_back(light);
    }
    std::stable_sort(points.begin(), points.end(), [&](Light* a, Light* b) {
        return glm::length(a->transform().position() - cameraPosition) <
               glm::length(b->transform().position() - cameraPosition);
    });
    int pointCount = static_cast<int>(std::min<std::size_t>(points.size(), 4));
    glUniform1i(p["uPointCount"], pointCount);
    for (int i = 0; i < pointCount; ++i) {
        Vec3 at = points[i]->transform().position();
        Vec4 position{at, std::max(points[i]->range, 0.01f)};
        Vec3 color = Vec3{points[i]->color.r, points[i]->color.g, points[i]->color.b} * points[i]->intensity;
        glUniform4fv(p[("uPointPosition[" + std::to_string(i) + "]").c_str()], 1, glm::value_ptr(position));
        glUniform3fv(p[("uPointColor[" + std::to_string(i) + "]").c_str()], 1, glm::value_ptr(color));
    }
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glUniform1i(p["uShadowMap"], 2);
    glUniform1i(p["uMainTex"], 0);
    glUniform1i(p["uDetailTex"], 1);

    auto bindMaterial = [&](const Material& m, bool receiveShadows) {
        Color c = m.color();
        glUniform4f(p["uColor"], c.r, c.g, c.b, c.a);
        glUniform1i(p["uLit"], m.shader() == ShaderKind::Unlit ? 0 : 1);
        glUniform1i(p["uShadows"], shadows && receiveShadows ? 1 : 0);
        Vec2 scale = m.mainTextureScale(), offset = m.mainTextureOffset();
        glUniform4f(p["uMainST"], scale.x, scale.y, offset.x, offset.y);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture().get()));
        auto detail = m.GetTexture(Material::kDetailAlbedoMap);
        bool useDetail = detail && m.IsKeywordEnabled(Material::kDetailAlbedoMap);
        glUniform1i(p["uDetail"], useDetail ? 1 : 0);
        Vec2 dScale = m.GetTextureScale(Material::kDetailAlbedoMap), dOffset = m.GetTextureOffset(Material::kDetailAlbedoMap);
        glUniform4f(p["uDetailST"], dScale.x, dScale.y, dOffset.x, dOffset.y);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, useDetail ? TextureFor(detail.get()) : whiteTexture_);
    };
    auto drawMesh = [&](const GpuMesh& gpu, const Mat4& model) {
        glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, glm::value_ptr(model));
        Mat3 normalMatrix = glm::inverseTranspose(Mat3(model));
        glUniformMatrix3fv(p["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        CountDraw(gpu.indexCount / 3);
    };

    glDisable(GL_BLEND);
    const Mat4 identity(1);
    for (const auto& batch : batches_) {
        if (!frustum.Sees(batch->bounds)) continue;
        bindMaterial(batch->material ? *batch->material : DefaultMaterial(), true);
        drawMesh(batch->mesh, identity);
    }

    struct Draw {
        Renderer* renderer;
        const Material* material;
        const Mesh* mesh;
        float distance;
    };
    std::vector<Draw> opaque, transparent;
    for (Renderer* renderer : RenderWorld::Renderers()) {
        if (auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer)) {
            const Mesh* mesh = meshRenderer->mesh();
            const Material& material = MaterialOf(*meshRenderer);
            bool transparentMaterial = IsTransparent(material);
            if (!mesh || (meshRenderer->isStatic && !transparentMaterial)) continue;
            Bounds bounds = meshRenderer->WorldBounds();
            if (!frustum.Sees(bounds)) continue;
            Draw d{renderer, &material, mesh, glm::length(bounds.Center() - cameraPosition)};
            (transparentMaterial ? transparent : opaque).push_back(d);
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(renderer)) {
            Bounds bounds = sprite->WorldBounds();
            if (!frustum.Sees(bounds)) continue;
            transparent.push_back({renderer, &MaterialOf(*sprite), nullptr, glm::length(bounds.Center() - cameraPosition)});
        }
    }
    std::stable_sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
        return std::tie(a.material, a.mesh) < std::tie(b.material, b.mesh);
    });
    const Material* bound = nullptr;
    for (const Draw& d : opaque) {
        if (d.material != bound) {
            bindMaterial(*d.material, d.renderer->receiveShadows);
            bound = d.material;
        }
        drawMesh(MeshFor(*d.mesh), d.renderer->transform().LocalToWorld());
    }

    // Transparent things, farthest first, and particles last.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Draw& a, const Draw& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const Draw& d : transparent) {
        if (d.mesh) {
            glUseProgram(p.id);
            bindMaterial(*d.material, false);
            drawMesh(MeshFor(*d.mesh), d.renderer->transform().LocalToWorld());
            continue;
        }
        auto* sprite = static_cast<SpriteRenderer*>(d.renderer);
        Program& c = programs_->color;
        glUseProgram(c.id);
        Mat4 matrix = viewProj * sprite->transform().LocalToWorld();
        glUniformMatrix4fv(c["uMatrix"], 1, GL_FALSE, glm::value_ptr(matrix));
        glUniform1i(c["uRound"], 0);
        glUniform1i(c["uTex"], 0);
        Vec2 half = sprite->size() * 0.5f;
        Color tint = sprite->color;
        Color m = d.material->color();
        tint = {tint.r * m.r, tint.g * m.g, tint.b * m.b, tint.a * m.a};
        float u0 = sprite->flipX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = sprite->flipY ? 0.0f : 1.0f, v1 = 1 - v0;
        // The sprite faces -z like a quad: +x of the picture is -x of the object seen from the front.
        std::vector<float> v = {half.x,  -half.y, 0, u0, v0, tint.r, tint.g, tint.b, tint.a,
                                -half.x, -half.y, 0, u1, v0, tint.r, tint.g, tint.b, tint.a,
                                -half.x, half.y,  0, u1, v1, tint.r, tint.g, tint.b, tint.a,
                                half.x,  -half.y, 0, u0, v0, tint.r, tint.g, tint.b, tint.a,
                                -half.x, half.y,  0, u1, v1, tint.r, tint.g, tint.b, tint.a,
                                half.x,  half.y,  0, u0, v1, tint.r, tint.g, tint.b, tint.a};
        unsigned texture = sprite->sprite ? TextureForFile(sprite->sprite->path()) : whiteTexture_;
        UiTriangles(v, texture);
    }

    Program& c = programs_->color;
    glUseProgram(c.id);
    glUniformMatrix4fv(c["uMatrix"], 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(c["uTex"], 0);
    const Vec3 right{view[0][0], view[1][0], view[2][0]};
    const Vec3 up{view[0][1], view[1][1], view[2][1]};
    for (ParticleSystem* system : RenderWorld::Particles()) {
        const auto& particles = system->particles();
        if (particles.empty()) continue;
        std::vector<float> v;
        v.reserve(particles.size() * 54);
        for (const auto& particle : particles) {
            float t = Clamp01(particle.age / particle.lifetime);
            float size = Lerp(system->startSize, system->endSize, t) * 0.5f;
            Color s = system->startColor, e = system->endColor;
            Color k{Lerp(s.r, e.r, t), Lerp(s.g, e.g, t), Lerp(s.b, e.b, t), Lerp(s.a, e.a, t)};
            Vec3 corners[4] = {particle.position + (-right - up) * size, particle.position + (right - up) * size,
                               particle.position + (right + up) * size, particle.position + (-right + up) * size};
            Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int i : {0, 1, 2, 0, 2, 3}) {
                v.insert(v.end(), {corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y, k.r, k.g, k.b, k.a});
            }
        }
        auto texture = system->material ? system->material->mainTexture() : nullptr;
        glUniform1i(c["uRound"], texture ? 0 : 1);
        UiTriangles(v, TextureFor(texture.get()));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void GlRenderer::Blit(unsigned target, int width, int height) {
    if (!frame_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    Program& p = programs_->blit;
    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame_->color);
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
