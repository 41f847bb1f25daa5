#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule of total `height` (caps included) along the axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    static void Describe(TypeBuilder<CapsuleCollider>& t);
    std::unique_ptr<CollisionShape> BuildShape(const Vec3& scale) const override;
};

}  // namespace engine
