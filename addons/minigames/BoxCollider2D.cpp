#include "addons/minigames/BoxCollider2D.h"

#include "engine/core/GameObject.h"

namespace minigames {

void BoxCollider2D::Describe(engine::TypeBuilder<BoxCollider2D>& t) {
    t.base<Collider2D>().field("size", &BoxCollider2D::size);
}

Shape2D BoxCollider2D::WorldShape() const {
    const engine::Transform& t = transform();
    engine::Vec2 half = size * 0.5f;
    const engine::Vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    Shape2D shape;
    for (int i = 0; i < 4; ++i) {
        engine::Vec3 world = t.TransformPoint({offset.x + local[i].x, offset.y + local[i].y, 0});
        shape.corners[static_cast<std::size_t>(i)] = {world.x, world.y};
    }
    engine::Vec3 centre = t.TransformPoint({offset.x, offset.y, 0});
    shape.centre = {centre.x, centre.y};
    return shape;
}

}  // namespace minigames
