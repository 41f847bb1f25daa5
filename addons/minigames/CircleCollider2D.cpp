/*
 * Places a circle in the world by taking its centre through the whole transform but its radius
 * through scale alone.
 */
#include "addons/minigames/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace minigames {

void CircleCollider2D::Describe(engine::TypeBuilder<CircleCollider2D>& t) {
    t.base<Collider2D>().field("radius", &CircleCollider2D::radius);
}

Shape2D CircleCollider2D::WorldShape() const {
    const engine::Transform& t = transform();
    engine::Vec3 centre = t.TransformPoint({offset.x, offset.y, 0});
    engine::Vec3 scale = t.lossyScale();
    // Absolute values keep a mirrored object's radius positive: 0.5 under scale (-3, 2) becomes
    // 1.5.
    return Circle2D({centre.x, centre.y}, radius * std::max(std::abs(scale.x), std::abs(scale.y)));
}

}  // namespace minigames
