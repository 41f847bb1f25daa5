#pragma once

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class Mesh;
struct TriangleTree;

// A collider of a mesh's triangles: the mesh named in `mesh`, or else the MeshFilter's on the
// same object. A convex one is the convex hull of the vertices and may move with a rigid body;
// a concave one is a static triangle mesh (under a rigid body it falls back to the hull).
class MeshCollider : public Collider {
public:
    std::shared_ptr<Mesh> mesh;
    bool convex = false;

    static void Describe(TypeBuilder<MeshCollider>& t);
    std::unique_ptr<CollisionShape> BuildShape(const Vec3& scale) const override;

private:
    // Returns the mesh to build from, or nullptr when none is named or filtered.
    std::shared_ptr<const Mesh> SourceMesh() const;
    // The shared triangles and search tree of `source` at `scale`, built on first use; null
    // when the mesh has no whole finite triangle.
    static std::shared_ptr<const TriangleTree> TreeOf(const std::shared_ptr<const Mesh>& source, const Vec3& scale);
};

}  // namespace engine
