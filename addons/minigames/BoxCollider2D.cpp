/*
 * Turns a size and an offset into four world corners plus a centre, the polygon form of Shape2D
 * that Overlaps tests edge by edge.
 */
#include "addons/minigames/BoxCollider2D.h"

#include "engine/core/GameObject.h"

namespace minigames {

void BoxCollider2D::Describe(engine::TypeBuilder<BoxCollider2D>& t) {
    t.base<Collider2D>().field("size", &BoxCollider2D::size);
}

Shape2D BoxCollider2D::WorldShape() const {
    // One walk up the hierarchy for all five points: the pointers ask every fixed step.
    const engine::Mat4 toWorld = transform().LocalToWorld();
    auto world = [&](float x, float y) { return engine::Vec3(toWorld * engine::Vec4(x, y, 0, 1.0f)); };
    engine::Vec2 half = size * 0.5f;
    // The corners must run round the box in order, since the overlap test joins each one to the
    // next; size {2, 1} gives (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
    const engine::Vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    Shape2D shape;
    for (int i = 0; i < 4; ++i) {
        engine::Vec3 corner = world(offset.x + local[i].x, offset.y + local[i].y);
        shape.corners[static_cast<std::size_t>(i)] = {corner.x, corner.y};
    }
    engine::Vec3 centre = world(offset.x, offset.y);
    shape.centre = {centre.x, centre.y};
    return shape;
}

}  // namespace minigames
