#pragma once

#include "addons/minigames/Collider2D.h"

namespace minigames {

// A rectangle of `size` around `offset`, turned and scaled with the object.
class BoxCollider2D : public Collider2D {
public:
    engine::Vec2 size{1, 1};

    static void Describe(engine::TypeBuilder<BoxCollider2D>& t);
    Shape2D WorldShape() const override;
};

}  // namespace minigames
