#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"

namespace engine {

// How a material is drawn.
enum class ShaderKind { Standard, Unlit, Transparent, Sprite, Particle, Skybox };

// A texture slot of a material: the texture and its offset and tiling.
struct TextureSlot {
    std::shared_ptr<Texture> texture;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
};

// What a renderer draws with: a shader kind, named colours, floats and texture slots, and
// shader keywords. A material loaded from a file is a shared asset: every renderer that names
// the file draws with the same object, so a change shows on all of them. A renderer's own
// instance (MeshRenderer::material) is a copy that only that renderer uses.
//
// Property names follow the shader conventions the scenes use: "_Color" is the main colour,
// "_MainTex" the main texture, "_DetailAlbedoMap" the detail albedo map (drawn while the
// keyword of the same name is on), "_Exposure" and "_Rotation" belong to the sky.
class Material : public Asset {
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainTex = "_MainTex";
    static constexpr std::string_view kDetailAlbedoMap = "_DetailAlbedoMap";
    // A transparent surface with this keyword draws as water: ripples, fresnel, colour by depth.
    static constexpr std::string_view kWaterKeyword = "_WATER";
    static constexpr std::string_view kExposure = "_Exposure";
    static constexpr std::string_view kRotation = "_Rotation";

    Material();
    explicit Material(ShaderKind shader);

    // Returns the material file at an absolute path, the same object for the same path during
    // the run; throws std::runtime_error naming the file and the fault when it is unreadable.
    static std::shared_ptr<Material> LoadAsset(const std::string& absolutePath);
    // Builds a material from its JSON description (a file's content or an inline object);
    // texture paths are relative to the asset folder. Throws std::runtime_error on a fault.
    static std::shared_ptr<Material> FromJson(const Json& description);
    // Forgets every loaded material (tests); objects still held stay valid.
    static void ClearCache();

    // Returns a copy for one renderer, named "<name> (Instance)".
    std::shared_ptr<Material> Instantiate() const;
    // True for a copy made by Instantiate.
    bool isInstance() const { return isInstance_; }

    ShaderKind shader() const { return shader_; }
    void SetShader(ShaderKind shader) {
        shader_ = shader;
        Touch();
    }

    // Increases with every change, so the renderer knows when what it derived from the
    // material (merged static geometry, the uniforms it last set) is out of date.
    std::uint64_t version() const { return version_; }
    // True when both materials draw the same (same shader, colours, floats, texture slots and
    // keywords), so geometry of either can share one draw.
    bool LooksLike(const Material& other) const;
    // Returns a hash of what LooksLike compares; equal looks give equal hashes.
    std::uint64_t LookHash() const;

    // The main colour ("_Color").
    Color color() const { return GetColor(kColor); }
    void SetColor(const Color& color) { SetColor(kColor, color); }
    // Returns a named colour; white when the material has none.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& color);

    // The main texture ("_MainTex") and its offset and tiling.
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTex, std::move(texture)); }
    Vec2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
    void SetMainTextureOffset(Vec2 offset) { SetTextureOffset(kMainTex, offset); }
    Vec2 mainTextureScale() const { return GetTextureScale(kMainTex); }
    void SetMainTextureScale(Vec2 scale) { SetTextureScale(kMainTex, scale); }

    // Returns the texture of a named slot, or nullptr.
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    Vec2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vec2 offset);
    Vec2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vec2 scale);

    // Returns a named float; 0 when the material has none.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // True when the material has a colour, float or texture slot of that name.
    bool HasProperty(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }

    // Returns the dump's view: name, shader, colour, main texture, keywords, and the named
    // floats and texture slots when there are any.
    Json Summary() const;

private:
    ShaderKind shader_ = ShaderKind::Standard;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
    bool isInstance_ = false;
    std::uint64_t version_ = 1;
    mutable std::uint64_t hashVersion_ = 0;
    mutable std::uint64_t hash_ = 0;

    // Every version is unique across materials, so a version also tells materials apart.
    void Touch();
};

// Returns the shader kind for a name ("Standard", "Unlit", "Transparent", "Sprite",
// "Particle", "Skybox"), or nullopt.
std::optional<ShaderKind> ShaderKindFromName(std::string_view name);
std::string_view ShaderKindName(ShaderKind kind);

// A material field names a material file under the asset folder, or describes a material
// inline as an object; the dump shows the material's summary.
template <>
struct FieldCodec<std::shared_ptr<Material>, void> {
    static Json Encode(const std::shared_ptr<Material>& material) {
        return material ? material->Summary() : Json(nullptr);
    }
    static void Decode(std::shared_ptr<Material>& material, const Json& j, LoadContext& ctx);
};

}  // namespace engine
