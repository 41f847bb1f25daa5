/*
 * Registers an image's fields by name and cuts a sprite into up to nine pieces for drawing at
 * other sizes. Slices works only from its arguments: it first limits the margins to the sprite,
 * then shrinks them to the rect, and finally pairs each canvas piece with its part of the sprite.
 * The fill amount goes through its setter, so the stored share stays within 0..1.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::Describe(TypeBuilder<Image>& t) {
    t.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .field("preserveAspect", &Image::preserveAspect)
        .field("border", &Image::border)
        .field("borderScale", &Image::borderScale);
}

std::vector<ImageSlice> Image::Slices(const UiRect& rect, Vec2 spriteSize, Vec4 border, float borderScale) {
    std::vector<ImageSlice> slices;
    // Negated comparisons also reject NaN sizes, which a plain <= 0 test would let through.
    if (!(spriteSize.x > 0 && spriteSize.y > 0) || !(rect.width > 0 && rect.height > 0)) return slices;
    if (!(borderScale > 0) || !std::isfinite(borderScale)) borderScale = 1;
    // Sprite pixels per side, kept inside the sprite: left + right never pass its width.
    auto clampPair = [](float& a, float& b, float size) {
        a = std::isfinite(a) ? std::clamp(a, 0.0f, size) : 0.0f;
        b = std::isfinite(b) ? std::clamp(b, 0.0f, size) : 0.0f;
        // Margins of 30 and 10 on a 32 pixel sprite give k = 0.8, so 24 and 8.
        if (a + b > size) {
            float k = size / (a + b);
            a *= k;
            b *= k;
        }
    };
    float left = border.x, bottom = border.y, right = border.z, top = border.w;
    clampPair(left, right, spriteSize.x);
    clampPair(bottom, top, spriteSize.y);
    // Their size on the canvas, shrunk together when the rect is too small for both.
    auto fit = [](float a, float b, float room) {
        float total = a + b;
        // Margins of 20 and 20 units in a width of 30 give 0.75, so 15 each and an empty middle
        // column.
        return total > room && total > 0 ? room / total : 1.0f;
    };
    float kx = fit(left * borderScale, right * borderScale, rect.width);
    float ky = fit(bottom * borderScale, top * borderScale, rect.height);
    const float xs[4] = {rect.x, rect.x + left * borderScale * kx, rect.x + rect.width - right * borderScale * kx,
                         rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + bottom * borderScale * ky, rect.y + rect.height - top * borderScale * ky,
                         rect.y + rect.height};
    // Taken from the margins before the shrink to the rect, so a squeezed corner still shows its
    // whole part of the sprite.
    const float us[4] = {0, left / spriteSize.x, 1 - right / spriteSize.x, 1};
    const float vs[4] = {0, bottom / spriteSize.y, 1 - top / spriteSize.y, 1};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            UiRect piece{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            if (piece.width <= 0 || piece.height <= 0) continue;
            slices.push_back({piece, {us[column], vs[row]}, {us[column + 1], vs[row + 1]}});
        }
    }
    return slices;
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

}  // namespace engine
