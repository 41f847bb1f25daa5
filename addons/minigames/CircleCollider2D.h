#pragma once

#include "addons/minigames/Collider2D.h"

namespace minigames {

// A circle of `radius` around `offset`; the radius grows with the larger of the object's
// x and y scales.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    static void Describe(engine::TypeBuilder<CircleCollider2D>& t);
    Shape2D WorldShape() const override;
};

}  // namespace minigames
