/*
 * Turns a capsule's radius, total height and axis choice into the matching Bullet capsule for a
 * given scale, and declares those three fields to the type registry.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

std::unique_ptr<CollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    const int axis = std::clamp(direction, 0, 2);
    const float along = s[axis];
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = std::max(std::abs(radius) * across, 1e-3f);
    const float total = std::abs(height) * along;
    // Bullet's height runs between the cap centres, so both caps come off: radius 0.5 and height 2
    // at scale 1 leave 2 - 1 = 1. A height under the diameter leaves 0, a plain ball.
    const float cylinder = std::max(total - 2.0f * r, 0.0f);
    if (!std::isfinite(r) || !std::isfinite(cylinder)) return nullptr;
    if (axis == 0) return WrapShape(std::make_unique<btCapsuleShapeX>(r, cylinder));
    if (axis == 2) return WrapShape(std::make_unique<btCapsuleShapeZ>(r, cylinder));
    return WrapShape(std::make_unique<btCapsuleShape>(r, cylinder));
}

}  // namespace engine
