#pragma once

#include <array>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/NamedEnum.h"

namespace engine {

// Where text sits in its rect (numbered as in the editor).
enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

inline constexpr std::array<EnumName<TextAnchor>, 9> kTextAnchorNames{{
    {TextAnchor::UpperLeft, "UpperLeft"},
    {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},
    {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"},
    {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},
    {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
}};

template <>
struct FieldCodec<TextAnchor> {
    static Json Encode(TextAnchor v) { return NamedEnumCodec<TextAnchor>::Encode(v, kTextAnchorNames); }
    static void Decode(TextAnchor& v, const Json& j, LoadContext& ctx) {
        NamedEnumCodec<TextAnchor>::Decode(v, j, ctx, kTextAnchorNames);
    }
};

// A label drawn in the element's rect with a font named by its file's name ("DejaVuSans",
// "Comfortaa-Bold"), found among the system's fonts (DejaVu Sans when it is not there). An
// outline or a drop shadow, each drawn when its colour is not clear, keeps a label readable
// over the 3D world.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string font = "DejaVuSans";
    Color outlineColor = Color::Clear();
    Color shadowColor = Color::Clear();
    // How far the outline reaches and the shadow falls, in canvas units.
    float effectDistance = 1.5f;

    static void Describe(TypeBuilder<Text>& t);
};

}  // namespace engine
