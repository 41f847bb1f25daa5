#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// The six planes of a view-projection matrix, each as (normal, distance) with normals facing
// inward, for throwing away boxes the camera cannot see.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProj) {
        Mat4 t = glm::transpose(viewProj);
        planes_[0] = t[3] + t[0];
        planes_[1] = t[3] - t[0];
        planes_[2] = t[3] + t[1];
        planes_[3] = t[3] - t[1];
        planes_[4] = t[3] + t[2];
        planes_[5] = t[3] - t[2];
    }

    // True when some part of the box may be inside (a box near a corner can pass while
    // outside; one wholly behind any plane never does).
    bool Sees(const Bounds& b) const {
        for (const Vec4& p : planes_) {
            Vec3 corner{p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z};
            if (p.x * corner.x + p.y * corner.y + p.z * corner.z + p.w < 0) return false;
        }
        return true;
    }

    // True when some part of the box may be inside once it is dragged along `sweep`, e.g.
    // whether a shadow caster's shadow may fall into the view: the box and its swept copy span
    // a convex volume, which is wholly behind a plane only when both ends are.
    bool SeesSwept(const Bounds& b, const Vec3& sweep) const {
        for (const Vec4& p : planes_) {
            Vec3 corner{p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z};
            const float there = p.x * corner.x + p.y * corner.y + p.z * corner.z + p.w;
            const float moved = there + p.x * sweep.x + p.y * sweep.y + p.z * sweep.z;
            if (there < 0 && moved < 0) return false;
        }
        return true;
    }

private:
    Vec4 planes_[6];
};

}  // namespace engine
