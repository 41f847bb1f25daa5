#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/NamedEnum.h"

namespace engine {

// Kinds of light (numbered as in the editor).
enum class LightType : int { Spot = 0, Directional = 1, Point = 2 };

inline constexpr std::array<EnumName<LightType>, 3> kLightTypeNames{{
    {LightType::Spot, "Spot"},
    {LightType::Directional, "Directional"},
    {LightType::Point, "Point"},
}};

template <>
struct FieldCodec<LightType> {
    static Json Encode(LightType v) { return NamedEnumCodec<LightType>::Encode(v, kLightTypeNames); }
    static void Decode(LightType& v, const Json& j, LoadContext& ctx) {
        NamedEnumCodec<LightType>::Decode(v, j, ctx, kLightTypeNames);
    }
};

// A light the game switches by activating its object (daylight, storm light). The sun is the
// brightest enabled directional light; it shines along the object's forward axis and casts
// the one shadow map when `shadows` is on. Point and spot lights add light within `range`;
// a spot light shines along the object's forward axis within `spotAngle`.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;  // degrees: the full width of a spot light's cone
    bool shadows = true;

    static void Describe(TypeBuilder<Light>& t);
    ~Light() override;

    // Returns the brightest enabled directional light, or nullptr.
    static Light* Sun();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool listed_ = false;
};

}  // namespace engine
