#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) { t.base<Collider>().field("size", &BoxCollider::size); }

std::unique_ptr<CollisionShape> BoxCollider::BuildShape(const Vec3& scale) const {
    Vec3 half = glm::abs(size * scale) * 0.5f;
    half = glm::max(half, Vec3(1e-3f));
    if (!std::isfinite(half.x) || !std::isfinite(half.y) || !std::isfinite(half.z)) return nullptr;
    auto shape = std::make_unique<btBoxShape>(ToBullet(half));
    // The margin sits inside the box; keep it small for thin kerbs and bays.
    shape->setMargin(std::min(0.02f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return WrapShape(std::move(shape));
}

}  // namespace engine
