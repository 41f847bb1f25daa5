#pragma once

// The pieces GlRenderer's two halves (world and UI) share; nothing outside gl/ includes this.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/gl/GlRenderer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

using Mat3 = glm::mat3;

// A linked shader program and the locations of its uniforms, looked up once.
struct Program {
    unsigned id = 0;
    std::map<std::string, int, std::less<>> locations;
    unsigned Build(const char* vertex, const char* fragment, bool gles);
    int operator[](const char* name);
};

struct GlRenderer::Programs {
    Program lit, depth, sky, color, blit;
};

// A mesh on the GPU: position, normal and uv interleaved, 32-bit indices.
struct GlRenderer::GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    // Uploads a mesh, moved into world space by `toWorld` when given.
    void Upload(const Mesh& mesh, const Mat4* toWorld);
    void Append(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices);
    void Release();
};
using GpuMesh = GlRenderer::GpuMesh;

// A colour texture and depth buffer to draw into.
struct GlRenderer::Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    void Create(int width, int height);
    void Release();
};
using Target = GlRenderer::Target;

// Static geometry of one material in one cell of the world, merged into one mesh.
struct GlRenderer::Batch {
    std::shared_ptr<Material> material;
    GpuMesh mesh;
    Bounds bounds;
    bool castShadows = true;
};

// Text labels rendered by SDL_ttf into textures, kept while they are drawn.
class TextCache {
public:
    struct Entry {
        unsigned texture = 0;
        int width = 0, height = 0;
        long lastFrame = 0;
    };
    TextCache();
    ~TextCache();
    // Returns the texture of a label (white text; the draw tints it); wrapWidth 0: no wrap.
    const Entry* Get(const std::string& text, const std::string& font, int pixelSize, int wrapWidth, int align);
    // Forgets labels not drawn for a while.
    void EndFrame();

private:
    TTF_Font* Font(const std::string& family, int pixelSize);
    std::map<std::tuple<std::string, std::string, int, int, int>, Entry> entries_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    long frame_ = 0;
    bool ready_ = false;
};

}  // namespace engine
