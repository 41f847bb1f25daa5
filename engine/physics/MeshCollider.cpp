#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {
namespace {

// A static triangle-mesh shape that owns its copy of the triangles.
struct TriangleData {
    std::unique_ptr<btTriangleMesh> triangles = std::make_unique<btTriangleMesh>();
};
class OwnedTriangleMeshShape : private TriangleData, public btBvhTriangleMeshShape {
public:
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : TriangleData{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.base<Collider>().field("mesh", &MeshCollider::mesh).field("convex", &MeshCollider::convex);
}

const Mesh* MeshCollider::SourceMesh() const {
    if (mesh) return mesh.get();
    if (auto* filter = GetComponent<MeshFilter>()) return filter->mesh.get();
    return nullptr;
}

std::unique_ptr<CollisionShape> MeshCollider::BuildShape(const Vec3& scale) const {
    const Mesh* source = SourceMesh();
    if (!source || source->positions.empty()) {
        Log::Error("MeshCollider on " + (OwnerOrNull() ? OwnerOrNull()->Path() : std::string("no object")) + ": no mesh");
        return nullptr;
    }
    const bool hull = convex || attachedRigidbody() != nullptr;
    if (hull) {
        auto shape = std::make_unique<btConvexHullShape>();
        for (const Vec3& p : source->positions) {
            const Vec3 v = p * scale;
            if (Finite(v)) shape->addPoint(ToBullet(v), false);
        }
        shape->recalcLocalAabb();
        shape->optimizeConvexHull();
        return WrapShape(std::move(shape));
    }
    auto triangles = std::make_unique<btTriangleMesh>();
    const auto& positions = source->positions;
    const auto& indices = source->indices;
    int added = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= positions.size() || indices[i + 1] >= positions.size() || indices[i + 2] >= positions.size()) continue;
        const Vec3 a = positions[indices[i]] * scale, b = positions[indices[i + 1]] * scale, c = positions[indices[i + 2]] * scale;
        if (!Finite(a) || !Finite(b) || !Finite(c)) continue;
        triangles->addTriangle(ToBullet(a), ToBullet(b), ToBullet(c), false);
        ++added;
    }
    if (added == 0) return nullptr;
    return WrapShape(std::make_unique<OwnedTriangleMeshShape>(std::move(triangles)));
}

}  // namespace engine
