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
#include "engine/render/gl/GlMesh.h"
#include "engine/render/gl/GlRenderer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

using Mat3 = glm::mat3;

// Filtered reads, clamped at the edges, for the texture bound to GL_TEXTURE_2D: the frame
// targets, text pictures, the particles' dot and the shadow maps.
void SampleLinearClamped();

// A linked shader program and the locations of its uniforms, looked up once.
struct Program {
    unsigned id = 0;
    std::map<std::string, int, std::less<>> locations;
    // `defines` ("#define NAME 1\n" lines) go after the version line of both stages.
    unsigned Build(const char* vertex, const char* fragment, bool gles, const char* defines = "");
    int operator[](const char* name);
};

// The lit program with the locations of its uniforms found when it is built, for the draws
// that set them most.
struct LitProgram : Program {
    int viewProj = -1, lightViewProj = -1, sunDirection = -1, sunColor = -1, ambient = -1, cameraPosition = -1;
    int groundAmbient = -1, time = -1, pointDirection = -1;
    int fog = -1, fogColor = -1, pointCount = -1, pointPosition = -1, pointColor = -1;
    int shadowMap = -1, shadowWindow = -1, mainTex = -1, detailTex = -1;
    int color = -1, lit = -1, detail = -1, shadows = -1, mainST = -1, detailST = -1, pointConeScale = -1;
    long pass = -1;  // the world pass whose shared uniforms it holds
    void FindLocations();
};

// The lit program's builds: for looks without pictures, the same for views without point or
// spot lights, for looks with pictures, with shadow lookups, and for water. The sky's build for
// a panorama is made by the first sky that has one.
struct GlRenderer::Programs {
    LitProgram lit, litSunOnly, litTextured, water;
    LitProgram litShadowed, litShadowedUntextured, litShadowedSunOnly;  // the builds that read the shadow map
    Program depth, sky, skyTextured, color, blit;
};

inline constexpr int kMaxPointLights = 4;

// The uniforms every lit draw of one world pass shares; each build gets them when the pass
// first binds it.
struct GlRenderer::LitPass {
    long number = 0;
    Mat4 viewProj{1}, lightViewProj{1};
    Vec4 shadowWindow{0, 0, 1, 1};  // the part of the shadow map the view's shadows may read
    Vec3 cameraPosition{0, 0, 0};
    SkyLighting look;
    int pointCount = 0;
    Vec4 pointPositions[kMaxPointLights] = {};
    Vec3 pointColors[kMaxPointLights] = {};
    Vec4 pointDirections[kMaxPointLights] = {};
    float pointConeScales[kMaxPointLights] = {};
};

// Where the per-instance matrices sit in the instance buffer: the model matrix (4 columns)
// then the normal matrix (3 columns), 25 floats an instance.
inline constexpr unsigned kModelAttribute = 3;
inline constexpr unsigned kNormalMatrixAttribute = 7;
// The per-vertex colour, after the three columns of the normal matrix.
inline constexpr unsigned kColorAttribute = 10;
inline constexpr int kInstanceFloats = 25;

// A colour texture and depth buffer to draw into.
struct GlRenderer::Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    long lastFrame = 0;
    void Create(int width, int height);
    void Release();
};
using Target = GlRenderer::Target;

// Text labels rendered by SDL_ttf into textures, kept while they are drawn.
class TextCache {
public:
    struct Entry {
        unsigned texture = 0;
        int width = 0, height = 0;
        long lastFrame = 0;
        std::size_t bytes = 0;  // of the texture
    };
    // How large the labels not drawn in the last frame that stay may be together.
    static constexpr std::size_t kIdleBytes = 2u << 20;
    TextCache();
    ~TextCache();
    // Returns the texture of a label (white text; the draw tints it); wrapWidth 0: no wrap.
    const Entry* Get(const std::string& text, const std::string& font, int pixelSize, int wrapWidth, int align);
    // Forgets labels not drawn for a while, and all but the latest few not drawn this frame.
    void EndFrame();
    int labelCount() const { return static_cast<int>(entries_.size()); }

private:
    TTF_Font* Font(const std::string& family, int pixelSize);
    using Entries = std::map<std::tuple<std::string, std::string, int, int, int>, Entry, std::less<>>;
    Entries::iterator Forget(Entries::iterator it);

    Entries entries_;
    std::vector<Entries::iterator> idle_;  // EndFrame's scratch list
    std::vector<std::uint8_t> coverage_;    // Get's scratch picture
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    long frame_ = 0;
    bool ready_ = false;
};

}  // namespace engine
