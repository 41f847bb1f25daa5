/*
 * Tests two colliders by building both world outlines afresh on each call and passing them to
 * Overlaps.
 */
#include "addons/minigames/Collider2D.h"

namespace minigames {

// Even a pure virtual destructor needs a body, because derived destructors call it.
Collider2D::~Collider2D() = default;

void Collider2D::Describe(engine::TypeBuilder<Collider2D>& t) { t.field("offset", &Collider2D::offset); }

bool Collider2D::Touches(const Collider2D& other) const {
    if (&other == this || !isActiveAndEnabled() || !other.isActiveAndEnabled()) return false;
    return Overlaps(WorldShape(), other.WorldShape());
}

}  // namespace minigames
