#include "engine/render/SkyLighting.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

// The lit shader decodes with a gamma of 2 and encodes with a square root; colours handed to it
// are decoded the same way, so a fog colour comes out of the shader exactly as authored.
float SrgbToLinear(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c * c;
}

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

Vec3 ColorOr(const Material* m, std::string_view name, Vec3 fallback) {
    return m && m->HasProperty(name) ? Rgb(m->GetColor(name)) : fallback;
}

// A flash brightens the world more than the sky itself: the sky is already bright, and
// lightning shows mostly as the ground lighting up.
constexpr float kFlashGain = 5;

}  // namespace

Vec3 SrgbToLinear(Vec3 c) { return {SrgbToLinear(c.x), SrgbToLinear(c.y), SrgbToLinear(c.z)}; }

SkyLighting SkyLighting::From(const RenderSettings* settings, const Material* sky, bool skyDrawn) {
    SkyLighting s;
    s.skyTint = ColorOr(sky, "_SkyTint", s.skyTint);
    s.horizon = ColorOr(sky, "_HorizonColor", s.horizon);
    s.ground = ColorOr(sky, "_GroundColor", s.ground);
    if (sky && sky->HasProperty(Material::kExposure)) s.exposure = std::max(0.0f, sky->GetFloat(Material::kExposure));
    if (sky) s.rotation = sky->GetFloat(Material::kRotation);

    const Vec3 authored = settings ? Rgb(settings->ambientLight) : Vec3{0.45f, 0.47f, 0.52f};
    const float gain = s.exposure > 1 ? 1 + (s.exposure - 1) * kFlashGain : s.exposure;
    // From above a little of the sky's tint, from below the ground's colour and less of it.
    s.ambientLinear = SrgbToLinear(glm::mix(authored, s.skyTint, 0.2f)) * 1.6f * gain;
    s.groundAmbientLinear = SrgbToLinear(glm::mix(authored, s.ground, 0.45f)) * 0.8f * gain;

    s.fog = settings && settings->fog;
    if (s.fog) {
        s.fogStart = settings->fogStartDistance;
        s.fogEnd = std::max(settings->fogEndDistance, settings->fogStartDistance + 0.001f);
        const Vec3 fogColor = skyDrawn && sky ? s.horizon * s.exposure : Rgb(settings->fogColor);
        s.fogLinear = SrgbToLinear(fogColor);
    }
    return s;
}

}  // namespace engine
