#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/NamedEnum.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {

// How an image draws its sprite (numbered as in the editor; Tiled draws as Simple).
enum class ImageType : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
// Which way a Filled image fills (numbered as in the editor).
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

inline constexpr std::array<EnumName<ImageType>, 4> kImageTypeNames{{
    {ImageType::Simple, "Simple"},
    {ImageType::Sliced, "Sliced"},
    {ImageType::Tiled, "Tiled"},
    {ImageType::Filled, "Filled"},
}};
inline constexpr std::array<EnumName<FillMethod>, 5> kFillMethodNames{{
    {FillMethod::Horizontal, "Horizontal"},
    {FillMethod::Vertical, "Vertical"},
    {FillMethod::Radial90, "Radial90"},
    {FillMethod::Radial180, "Radial180"},
    {FillMethod::Radial360, "Radial360"},
}};

template <>
struct FieldCodec<ImageType> {
    static Json Encode(ImageType v) { return NamedEnumCodec<ImageType>::Encode(v, kImageTypeNames); }
    static void Decode(ImageType& v, const Json& j, LoadContext& ctx) {
        NamedEnumCodec<ImageType>::Decode(v, j, ctx, kImageTypeNames);
    }
};
template <>
struct FieldCodec<FillMethod> {
    static Json Encode(FillMethod v) { return NamedEnumCodec<FillMethod>::Encode(v, kFillMethodNames); }
    static void Decode(FillMethod& v, const Json& j, LoadContext& ctx) {
        NamedEnumCodec<FillMethod>::Decode(v, j, ctx, kFillMethodNames);
    }
};

// One piece of a nine-slice image: where it goes in canvas space and which part of the sprite
// it shows (uv0 bottom-left, uv1 top-right, v up).
struct ImageSlice {
    UiRect rect;
    Vec2 uv0, uv1;
};

// A sprite drawn over the element's rect, optionally filled only in part (bars, dials). A
// Sliced image keeps its sprite's corners at their size and stretches the edges and middle
// (rounded buttons and panels at any size).
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool preserveAspect = false;
    // The sprite's unstretched margins in sprite pixels: left, bottom, right, top (Sliced).
    Vec4 border{0, 0, 0, 0};
    // Canvas units one border pixel covers (0.5 for sprites drawn at twice their size).
    float borderScale = 1;

    static void Describe(TypeBuilder<Image>& t);

    // Cuts `rect` into the pieces of a nine-slice drawing of a `spriteSize` sprite with `border`
    // pixels of margin, `borderScale` units each. Margins wider than the rect shrink in
    // proportion so opposite corners meet; pieces without area are left out; margins outside
    // the sprite are clamped to it.
    static std::vector<ImageSlice> Slices(const UiRect& rect, Vec2 spriteSize, Vec4 border, float borderScale);

    // Returns the filled share, 0..1.
    float fillAmount() const { return fillAmount_; }
    // Sets the filled share, clamped to 0..1 (not a number counts as 0).
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
