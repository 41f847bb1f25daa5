/*
 * Turns the sphere's radius and the object's scale into a physics shape, or null when the scaled
 * radius is not finite.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) { t.base<Collider>().field("radius", &SphereCollider::radius); }

std::unique_ptr<CollisionShape> SphereCollider::BuildShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    // Absolute values let mirrored scales work: radius 0.5 with scale (1, -3, 2) gives 1.5.
    const float r = std::abs(radius) * std::max(s.x, std::max(s.y, s.z));
    if (!std::isfinite(r)) return nullptr;
    // A zero radius or scale still yields a sphere of radius 0.001.
    return WrapShape(std::make_unique<btSphereShape>(std::max(r, 1e-3f)));
}

}  // namespace engine
