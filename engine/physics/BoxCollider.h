#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`.
class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};

    static void Describe(TypeBuilder<BoxCollider>& t);
    std::unique_ptr<CollisionShape> BuildShape(const Vec3& scale) const override;
};

}  // namespace engine
