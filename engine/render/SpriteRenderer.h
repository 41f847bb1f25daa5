#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Draws a sprite as a quad in the world (the car stickers), tinted by `color`, one world unit
// per `pixelsPerUnit` pixels, facing the object's -z like a quad. Without a material it draws
// with the default sprite material.
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    float pixelsPerUnit = 100;

    static void Describe(TypeBuilder<SpriteRenderer>& t);

    // Returns the quad's size in the object's own units.
    Vec2 size() const;
    Bounds WorldBounds() const override;
    RendererKind kind() const override { return RendererKind::Sprite; }
};

}  // namespace engine
