#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`; the largest scale axis scales the radius.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    static void Describe(TypeBuilder<SphereCollider>& t);
    std::unique_ptr<CollisionShape> BuildShape(const Vec3& scale) const override;
};

}  // namespace engine
