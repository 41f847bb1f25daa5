#pragma once

#include <array>
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/NamedEnum.h"
#include "engine/ui/Sprite.h"

namespace engine {

// How an image draws its sprite (numbered as in the editor; Sliced and Tiled draw as Simple
// until the renderer learns borders).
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

// A sprite drawn over the element's rect, optionally filled only in part (bars, dials).
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool preserveAspect = false;

    static void Describe(TypeBuilder<Image>& t);

    // Returns the filled share, 0..1.
    float fillAmount() const { return fillAmount_; }
    // Sets the filled share, clamped to 0..1 (not a number counts as 0).
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
