/*
 * Describes a sprite's serialized fields and works out its quad: size in object units first, then
 * world bounds from that size.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace engine {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
    t.base<Renderer>()
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
}

Vec2 SpriteRenderer::size() const {
    if (!sprite) return {1, 1};
    // Zero or negative falls back to 100, avoiding a division by zero; 200 x 50 pixels then give 2
    // x 0.5 units.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return {static_cast<float>(sprite->width()) / ppu, static_cast<float>(sprite->height()) / ppu};
}

Bounds SpriteRenderer::WorldBounds() const {
    Vec2 half = size() * 0.5f;
    // The quad is flat, so a little depth keeps the box from having zero thickness.
    Bounds local{{-half.x, -half.y, -0.01f}, {half.x, half.y, 0.01f}};
    return local.Transformed(transform().LocalToWorld());
}

}  // namespace engine
