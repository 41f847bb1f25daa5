/*
 * Decides whether two outlines overlap by looking for a separating axis: convex shapes are apart
 * when their projections on some axis leave a gap. Two circles are compared by distance instead.
 * Other pairs try the edge normals of each polygon, then, if a circle takes part, the axis from
 * its centre to the nearest corner. The first gap found settles the answer.
 */
#include "addons/minigames/Overlap2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace minigames {
namespace {

using engine::Vec2;

// In world units, because Separates normalises its axis before projecting; it keeps rounding from
// parting shapes that just touch.
constexpr float kTouchSlack = 1e-5f;

struct Interval {
    // Starts inside out, so the first corner projected sets both ends.
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
};

Interval Project(const Shape2D& shape, Vec2 axis) {
    Interval out;
    if (shape.circle) {
        float middle = glm::dot(shape.centre, axis);
        float reach = shape.radius * glm::length(axis);
        return {middle - reach, middle + reach};
    }
    for (const Vec2& corner : shape.corners) {
        float at = glm::dot(corner, axis);
        out.low = std::min(out.low, at);
        out.high = std::max(out.high, at);
    }
    return out;
}

// True when the projections of both shapes on `axis` are apart.
bool Separates(const Shape2D& a, const Shape2D& b, Vec2 axis) {
    // A zero axis comes from two coinciding corners or from a circle centred on a corner. It
    // cannot be normalised and proves no gap.
    if (glm::dot(axis, axis) <= 0) return false;
    axis = glm::normalize(axis);
    Interval ia = Project(a, axis), ib = Project(b, axis);
    return ia.high < ib.low - kTouchSlack || ib.high < ia.low - kTouchSlack;
}

bool SeparatedByEdges(const Shape2D& polygon, const Shape2D& other) {
    for (std::size_t i = 0; i < polygon.corners.size(); ++i) {
        // The modulo joins the last corner back to the first, closing the outline.
        Vec2 edge = polygon.corners[(i + 1) % polygon.corners.size()] - polygon.corners[i];
        if (Separates(polygon, other, {-edge.y, edge.x})) return true;
    }
    return false;
}

// The corner of a polygon nearest to a point: the last axis a circle needs.
Vec2 NearestCorner(const Shape2D& polygon, Vec2 point) {
    Vec2 best = polygon.corners[0];
    for (const Vec2& corner : polygon.corners) {
        if (glm::dot(corner - point, corner - point) < glm::dot(best - point, best - point)) best = corner;
    }
    return best;
}

}  // namespace

Shape2D Circle2D(Vec2 centre, float radius) {
    Shape2D shape;
    shape.circle = true;
    shape.centre = centre;
    shape.radius = std::abs(radius);
    return shape;
}

Shape2D Box2D(Vec2 centre, Vec2 size, float degrees) {
    Shape2D shape;
    shape.centre = centre;
    float a = glm::radians(degrees);
    Vec2 ux{std::cos(a), std::sin(a)}, uy{-std::sin(a), std::cos(a)};
    Vec2 hx = ux * (size.x * 0.5f), hy = uy * (size.y * 0.5f);
    shape.corners = {centre - hx - hy, centre + hx - hy, centre + hx + hy, centre - hx + hy};
    return shape;
}

bool Overlaps(const Shape2D& a, const Shape2D& b) {
    if (a.circle && b.circle) {
        Vec2 d = a.centre - b.centre;
        float reach = a.radius + b.radius + kTouchSlack;
        return glm::dot(d, d) <= reach * reach;
    }
    // A circle's corners array stays zeroed, so edges are taken from polygons only.
    if (!a.circle && SeparatedByEdges(a, b)) return false;
    if (!b.circle && SeparatedByEdges(b, a)) return false;
    // Edge normals alone miss a circle lying off a corner. Radius 1 at (1.8, 1.8) overlaps a box
    // of corners ±1 on both axes, yet corner (1, 1) is about 1.13 away, so the shapes are apart.
    if (a.circle) return !Separates(a, b, NearestCorner(b, a.centre) - a.centre);
    if (b.circle) return !Separates(a, b, NearestCorner(a, b.centre) - b.centre);
    return true;
}

}  // namespace minigames
