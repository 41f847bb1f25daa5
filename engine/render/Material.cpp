/*
 * Holds a material's shader and its named colours, numbers, textures and keywords, reads them from
 * JSON, and lets draw batching compare looks cheaply. The setters end in Touch, which takes a new
 * version, and LookHash reuses its stored hash until the version moves. Scene fields come in
 * through the codec at the end, which chooses between a model's material, a cached file and an
 * inline object. Materials loaded from files are shared, so a change shows for all their users;
 * Instantiate makes a separate copy to change.
 */
#include "engine/render/Material.h"

#include <atomic>
#include <array>
#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Model.h"

namespace engine {
namespace {

// Both name lookups below read this one table, so a new shader kind needs a row here to be
// loadable and to be reported under its own name.
constexpr std::array<std::pair<ShaderKind, std::string_view>, 6> kShaderNames{{
    {ShaderKind::Standard, "Standard"},
    {ShaderKind::Unlit, "Unlit"},
    {ShaderKind::Transparent, "Transparent"},
    {ShaderKind::Sprite, "Sprite"},
    {ShaderKind::Particle, "Particle"},
    {ShaderKind::Skybox, "Skybox"},
}};

// Keyed by absolute path. The map holds a reference of its own, so a loaded material stays in
// memory without users until ClearCache.
std::map<std::string, std::shared_ptr<Material>>& Cache() {
    static std::map<std::string, std::shared_ptr<Material>> cache;
    return cache;
}

// Alpha is optional: [1, 0, 0] gives (1, 0, 0, 1). The values are written through a pointer to r,
// which relies on Color keeping r, g, b and a adjacent and in that order.
Color ReadColor(const Json& j, const std::string& what) {
    Color c{0, 0, 0, 1};
    if (!j.is_array() || j.size() < 3 || j.size() > 4) throw std::runtime_error(what + ": expected [r, g, b] or [r, g, b, a]");
    float* out = &c.r;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw std::runtime_error(what + ": expected numbers");
        out[i] = j[i].get<float>();
    }
    return c;
}

Vec2 ReadVec2(const Json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        throw std::runtime_error(what + ": expected [x, y]");
    }
    return {j[0].get<float>(), j[1].get<float>()};
}

std::shared_ptr<Texture> ReadTexture(const Json& j, const std::string& what) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw std::runtime_error(what + ": expected a texture path or null");
    auto texture = Texture::LoadAsset(Assets::Resolve(j.get<std::string>()));
    // The name is the path as written in the JSON, not the resolved one, and Summary reports it.
    texture->SetAssetName(j.get<std::string>());
    return texture;
}

Json ColorJson(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

std::optional<ShaderKind> ShaderKindFromName(std::string_view name) {
    for (const auto& [kind, kindName] : kShaderNames) {
        if (kindName == name) return kind;
    }
    return std::nullopt;
}

// A kind without a row in the table is reported as "Standard" rather than failing.
std::string_view ShaderKindName(ShaderKind kind) {
    for (const auto& [k, name] : kShaderNames) {
        if (k == kind) return name;
    }
    return "Standard";
}

Material::Material() : Material(ShaderKind::Standard) {}

void Material::Touch() {
    // Versions come from one counter, so no two materials share one.
    // Models may be read on a loading thread while the main thread makes materials.
    static std::atomic<std::uint64_t> next = 1;
    version_ = ++next;
}

// Compares what affects drawing and leaves out name, version and instance flag, so separate
// instances with equal values can share a draw. Textures are compared by pointer, and a slot with
// a null texture differs from no slot at all.
bool Material::LooksLike(const Material& other) const {
    if (this == &other) return true;
    if (shader_ != other.shader_ || colors_ != other.colors_ || floats_ != other.floats_ ||
        keywords_ != other.keywords_ || textures_.size() != other.textures_.size()) {
        return false;
    }
    // The size check above guarantees that b does not run past its end before a does.
    for (auto a = textures_.begin(), b = other.textures_.begin(); a != textures_.end(); ++a, ++b) {
        if (a->first != b->first || a->second.texture != b->second.texture || a->second.offset != b->second.offset ||
            a->second.scale != b->second.scale) {
            return false;
        }
    }
    return true;
}

// Covers the same data as LooksLike, and the two should change together: a property left out here
// would let differing materials interleave in DrawList's sort and split their runs.
std::uint64_t Material::LookHash() const {
    if (hashVersion_ == version_) return hash_;
    std::uint64_t h = 1469598103934665603ull;
    // Xor followed by a multiply makes the result depend on the order of the bytes, not just on
    // which bytes occur.
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    mix(&shader_, sizeof shader_);
    for (const auto& [name, color] : colors_) {
        mix(name.data(), name.size());
        mix(&color, sizeof color);
    }
    for (const auto& [name, value] : floats_) {
        mix(name.data(), name.size());
        mix(&value, sizeof value);
    }
    for (const auto& [name, slot] : textures_) {
        // The texture's address is hashed, not its content, so the hash has meaning only within
        // one process and must not be saved.
        const Texture* texture = slot.texture.get();
        mix(name.data(), name.size());
        mix(&texture, sizeof texture);
        mix(&slot.offset, sizeof slot.offset);
        mix(&slot.scale, sizeof slot.scale);
    }
    // Names go in without separators, so keywords "A", "BC" and "AB", "C" feed in the same bytes.
    // LooksLike still tells such materials apart.
    for (const auto& keyword : keywords_) mix(keyword.data(), keyword.size());
    hash_ = h;
    hashVersion_ = version_;
    return h;
}

Material::Material(ShaderKind shader) : shader_(shader) {
    Touch();
    colors_[std::string(kColor)] = Color::White();
    // GetFloat returns 0 for a name that was never set, so a skybox needs its exposure stored to
    // start at 1.
    if (shader == ShaderKind::Skybox) {
        floats_[std::string(kExposure)] = 1;
        floats_[std::string(kRotation)] = 0;
    }
}

// Repeated loads of a path return the same object. A file is cached only after it has parsed
// completely, so a failed one is read again on the next call.
std::shared_ptr<Material> Material::LoadAsset(const std::string& absolutePath) {
    auto& cache = Cache();
    if (auto it = cache.find(absolutePath); it != cache.end()) return it->second;
    std::ifstream in(absolutePath);
    if (!in) throw std::runtime_error("no material file " + absolutePath);
    // With exceptions turned off, the parser returns a discarded value on bad syntax, which the
    // next line turns into an error naming the file.
    Json description = Json::parse(in, nullptr, false);
    if (description.is_discarded()) throw std::runtime_error("material file " + absolutePath + " is not valid JSON");
    std::shared_ptr<Material> material;
    try {
        material = FromJson(description);
    } catch (const std::exception& e) {
        // FromJson knows nothing of files, so the path is added to its message here.
        throw std::runtime_error("material file " + absolutePath + ": " + e.what());
    }
    cache[absolutePath] = material;
    return material;
}

// Throws at the first bad key or value and returns no half-filled material. Keys that are absent
// leave the constructor's defaults in place.
std::shared_ptr<Material> Material::FromJson(const Json& d) {
    if (!d.is_object()) throw std::runtime_error("a material is an object");
    // "description" is a note for people (generated files name their tool there).
    static const std::set<std::string> kKeys = {"description", "shader", "color", "mainTexture", "mainTextureOffset",
                                                "mainTextureScale", "textures", "floats", "colors", "keywords"};
    // Rejecting unknown keys makes a misspelt one such as "colour" an error instead of a setting
    // that is silently ignored.
    for (const auto& [key, value] : d.items()) {
        if (!kKeys.count(key)) throw std::runtime_error("unknown material key \"" + key + "\"");
    }
    ShaderKind kind = ShaderKind::Standard;
    if (d.contains("shader")) {
        // The type is checked first so that a number or a list also ends in the "unknown shader"
        // message, with its value shown.
        auto parsed = d["shader"].is_string() ? ShaderKindFromName(d["shader"].get<std::string>()) : std::nullopt;
        if (!parsed) throw std::runtime_error("unknown shader " + d["shader"].dump());
        kind = *parsed;
    }
    auto m = std::make_shared<Material>(kind);
    if (d.contains("color")) m->SetColor(ReadColor(d["color"], "color"));
    if (d.contains("colors")) {
        if (!d["colors"].is_object()) throw std::runtime_error("colors: expected an object");
        for (const auto& [name, value] : d["colors"].items()) m->SetColor(name, ReadColor(value, name));
    }
    if (d.contains("floats")) {
        if (!d["floats"].is_object()) throw std::runtime_error("floats: expected an object");
        for (const auto& [name, value] : d["floats"].items()) {
            if (!value.is_number()) throw std::runtime_error(name + ": expected a number");
            m->SetFloat(name, value.get<float>());
        }
    }
    if (d.contains("mainTexture")) m->SetMainTexture(ReadTexture(d["mainTexture"], "mainTexture"));
    if (d.contains("mainTextureOffset")) m->SetMainTextureOffset(ReadVec2(d["mainTextureOffset"], "mainTextureOffset"));
    if (d.contains("mainTextureScale")) m->SetMainTextureScale(ReadVec2(d["mainTextureScale"], "mainTextureScale"));
    if (d.contains("textures")) {
        if (!d["textures"].is_object()) throw std::runtime_error("textures: expected an object");
        // Only the texture of a slot is replaced here, so an offset or scale set earlier for the
        // same name is kept.
        for (const auto& [name, value] : d["textures"].items()) m->SetTexture(name, ReadTexture(value, name));
    }
    if (d.contains("keywords")) {
        if (!d["keywords"].is_array()) throw std::runtime_error("keywords: expected a list");
        for (const auto& keyword : d["keywords"]) {
            if (!keyword.is_string()) throw std::runtime_error("keywords: expected texts");
            m->EnableKeyword(keyword.get<std::string>());
        }
    }
    return m;
}

// Materials still in use live on through their own pointers, but the next load of the same path
// reads the file again and returns a different object.
void Material::ClearCache() { Cache().clear(); }

// The copy has its own colours, numbers and keywords but points to the same textures. Its fresh
// version separates it from the source, and the name suffix is added only when the source is not
// itself an instance, so it does not pile up.
std::shared_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_shared<Material>(*this);
    copy->isInstance_ = true;
    copy->Touch();
    if (!isInstance_) copy->SetAssetName(AssetName() + " (Instance)");
    return copy;
}

Color Material::GetColor(std::string_view name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetColor(std::string_view name, const Color& color) {
    colors_[std::string(name)] = color;
    Touch();
}

// Returns null both for a missing slot and for one that so far has only an offset or a scale.
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    // Indexing creates the slot when it is new, so texture, offset and scale can be set in any
    // order.
    textures_[std::string(name)].texture = std::move(texture);
    Touch();
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Vec2{0, 0} : it->second.offset;
}

void Material::SetTextureOffset(std::string_view name, Vec2 offset) {
    textures_[std::string(name)].offset = offset;
    Touch();
}

Vec2 Material::GetTextureScale(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Vec2{1, 1} : it->second.scale;
}

void Material::SetTextureScale(std::string_view name, Vec2 scale) {
    textures_[std::string(name)].scale = scale;
    Touch();
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    floats_[std::string(name)] = value;
    Touch();
}

// A texture slot counts even when it holds no texture, for example after SetTexture with null.
bool Material::HasProperty(std::string_view name) const {
    return colors_.count(name) || floats_.count(name) || textures_.count(name);
}

void Material::EnableKeyword(std::string_view keyword) {
    keywords_.emplace(keyword);
    Touch();
}

// The version moves even when the keyword was not on; the cost is one recomputed hash.
void Material::DisableKeyword(std::string_view keyword) {
    if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
    Touch();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(keyword) > 0; }

Json Material::Summary() const {
    auto main = mainTexture();
    Json out = {{"name", AssetName()},
                {"shader", std::string(ShaderKindName(shader_))},
                {"color", ColorJson(color())},
                {"mainTexture", main ? Json(main->AssetName()) : Json(nullptr)},
                {"keywords", Json(std::vector<std::string>(keywords_.begin(), keywords_.end()))}};
    // Written only when it differs from zero, which keeps the summary of an ordinary material
    // short.
    if (mainTextureOffset() != Vec2{0, 0}) out["mainTextureOffset"] = {mainTextureOffset().x, mainTextureOffset().y};
    if (!floats_.empty()) {
        Json floats = Json::object();
        for (const auto& [name, value] : floats_) floats[name] = value;
        out["floats"] = floats;
    }
    Json slots = Json::object();
    for (const auto& [name, slot] : textures_) {
        // The main texture already has its own entry above. Other slots are listed even when
        // empty, as null.
        if (name != kMainTex) slots[name] = slot.texture ? Json(slot.texture->AssetName()) : Json(nullptr);
    }
    if (!slots.empty()) out["textures"] = slots;
    return out;
}

namespace {

// A material of a model, "models/x.glb#Name"; like a model's mesh, one that does not load is one
// error line and leaves the slot empty.
std::shared_ptr<Material> ModelMaterial(const std::string& file, const std::string& name, LoadContext& ctx) {
    try {
        // A missing material is logged and returned as null, so the caller treats it like a model
        // that failed to load.
        auto material = Model::LoadAsset(ctx.AssetPath(file))->FindMaterial(name);
        if (!material) Log::Error("model " + file + " has no material " + name);
        return material;
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace

void FieldCodec<std::shared_ptr<Material>, void>::Decode(std::shared_ptr<Material>& material, const Json& j,
                                                         LoadContext& ctx) {
    // When loading throws, the field keeps the material it had and the error goes to the load
    // context. A model reference that fails differs: ModelMaterial logs it and the field becomes
    // null.
    try {
        if (j.is_null()) {
            material.reset();
        } else if (std::string file, part; j.is_string() && SplitModelReference(j.get<std::string>(), file, part)) {
            // Model references are tested before plain paths, since both are strings and this one
            // would otherwise be opened as a material file.
            material = ModelMaterial(file, part, ctx);
        } else if (j.is_string()) {
            material = Material::LoadAsset(ctx.AssetPath(j.get<std::string>()));
            // This names the shared cached object, so the path used by the latest load is the name
            // all its users see.
            material->SetAssetName(j.get<std::string>());
        } else if (j.is_object()) {
            // An inline object is not cached: each decode builds a new material, even from
            // identical text.
            material = Material::FromJson(j);
        } else {
            ctx.Error("expected a material path, a material object or null");
        }
    } catch (const std::exception& e) {
        ctx.Error(e.what());
    }
}

}  // namespace engine
