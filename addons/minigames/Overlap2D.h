#pragma once

#include <array>

#include "engine/core/Math.h"

namespace minigames {

// A collider's outline in the world's xy plane: a circle, or a convex quadrilateral given by
// its corners in order (a box after the object's position, rotation and scale).
struct Shape2D {
    bool circle = false;
    engine::Vec2 centre{0, 0};
    float radius = 0;
    std::array<engine::Vec2, 4> corners{};
};

// Returns a circle shape.
Shape2D Circle2D(engine::Vec2 centre, float radius);
// Returns an axis-aligned box shape of the given size, turned by `degrees` about its centre.
Shape2D Box2D(engine::Vec2 centre, engine::Vec2 size, float degrees = 0);

// True when the two shapes overlap; shapes that only touch count as overlapping.
bool Overlaps(const Shape2D& a, const Shape2D& b);

}  // namespace minigames
