#pragma once

#include "addons/minigames/Overlap2D.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace minigames {

// Base of the flat colliders the mini-games use: an outline in the world's xy plane that
// follows the object's transform. Prize sectors and wheel pointers carry one; a disabled
// collider takes part in no overlap.
class Collider2D : public engine::Component {
public:
    engine::Vec2 offset{0, 0};  // from the object's origin, in its own units

    ~Collider2D() override = 0;
    static void Describe(engine::TypeBuilder<Collider2D>& t);

    // Returns the outline in world xy coordinates.
    virtual Shape2D WorldShape() const = 0;
    // True when both colliders are enabled and active and their outlines overlap.
    bool Touches(const Collider2D& other) const;
};

}  // namespace minigames
