#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

// The triangles and search tree of one mesh at one scale, built once and kept while the mesh
// lives: the tree of a large terrain takes tens of milliseconds to build, and every load of a
// scene that names the mesh would otherwise build it again. The triangles index one copy of
// the scaled positions (a 12-byte vertex shared by its triangles) instead of three padded
// vertices of their own each, a fifth of the bytes for a grid such as the terrain; Bullet
// reads the same corners in the same order either way.
struct TriangleTree {
    std::weak_ptr<const Mesh> mesh;
    std::vector<float> vertices;       // x, y, z of each position times the scale
    std::vector<int> indices;          // three a triangle, only whole finite ones
    std::vector<unsigned short> shortIndices;  // the same, instead, when every vertex fits
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> first;  // the shape the tree was built for, which owns it
};

namespace {

// A collider's static triangle-mesh shape over a tree it shares with every other collider of
// the same mesh and scale; Bullet only reads the tree and triangles while it tests them.
class SharedTriangleMeshShape : public btBvhTriangleMeshShape {
public:
    explicit SharedTriangleMeshShape(std::shared_ptr<const TriangleTree> tree)
        : btBvhTriangleMeshShape(tree->triangles.get(), true, false), tree_(std::move(tree)) {
        setOptimizedBvh(tree_->first->getOptimizedBvh());
    }

private:
    std::shared_ptr<const TriangleTree> tree_;
};

// What a tree is built from: the mesh's contents (its version) and the scale, bit for bit.
using TreeKey = std::tuple<std::uint64_t, std::uint32_t, std::uint32_t, std::uint32_t>;

std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::map<TreeKey, std::shared_ptr<const TriangleTree>>& Trees() {
    static std::map<TreeKey, std::shared_ptr<const TriangleTree>> trees;
    return trees;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.base<Collider>().field("mesh", &MeshCollider::mesh).field("convex", &MeshCollider::convex);
}

std::shared_ptr<const Mesh> MeshCollider::SourceMesh() const {
    if (mesh) return mesh;
    if (auto* filter = GetComponent<MeshFilter>()) return filter->mesh;
    return nullptr;
}

std::shared_ptr<const TriangleTree> MeshCollider::TreeOf(const std::shared_ptr<const Mesh>& source, const Vec3& scale) {
    auto& trees = Trees();
    std::erase_if(trees, [](const auto& entry) { return entry.second->mesh.expired(); });
    const TreeKey key{source->version(), Bits(scale.x), Bits(scale.y), Bits(scale.z)};
    if (auto found = trees.find(key); found != trees.end()) return found->second;
    const auto& positions = source->positions;
    const auto& indices = source->indices;
    auto tree = std::make_shared<TriangleTree>();
    tree->vertices.reserve(positions.size() * 3);
    for (const Vec3& p : positions) {
        const Vec3 v = p * scale;
        tree->vertices.insert(tree->vertices.end(), {v.x, v.y, v.z});
    }
    tree->indices.reserve(indices.size() / 3 * 3);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= positions.size() || indices[i + 1] >= positions.size() || indices[i + 2] >= positions.size()) continue;
        const Vec3 a = positions[indices[i]] * scale, b = positions[indices[i + 1]] * scale, c = positions[indices[i + 2]] * scale;
        if (!Finite(a) || !Finite(b) || !Finite(c)) continue;
        for (int k = 0; k < 3; ++k) tree->indices.push_back(static_cast<int>(indices[i + static_cast<std::size_t>(k)]));
    }
    if (tree->indices.empty()) return nullptr;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(tree->indices.size() / 3);
    part.m_indexType = PHY_INTEGER;
    if (positions.size() <= std::numeric_limits<unsigned short>::max() + std::size_t{1}) {
        // Half the bytes; Bullet reads the same corners through either width.
        tree->shortIndices.assign(tree->indices.begin(), tree->indices.end());
        std::vector<int>().swap(tree->indices);
        part.m_indexType = PHY_SHORT;
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(tree->shortIndices.data());
        part.m_triangleIndexStride = 3 * sizeof(unsigned short);
    } else {
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(tree->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
    }
    part.m_numVertices = static_cast<int>(positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(tree->vertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_vertexType = PHY_FLOAT;
    auto triangles = std::make_unique<btTriangleIndexVertexArray>();
    triangles->addIndexedMesh(part, part.m_indexType);
    tree->first = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    // Later shapes over these triangles take the bounds worked out now instead of a pass over
    // every triangle.
    triangles->setPremadeAabb(tree->first->getLocalAabbMin(), tree->first->getLocalAabbMax());
    tree->triangles = std::move(triangles);
    trees.emplace(key, tree);
    return tree;
}

std::unique_ptr<CollisionShape> MeshCollider::BuildShape(const Vec3& scale) const {
    const std::shared_ptr<const Mesh> source = SourceMesh();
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
    std::shared_ptr<const TriangleTree> tree = TreeOf(source, scale);
    if (!tree) return nullptr;
    return WrapShape(std::make_unique<SharedTriangleMeshShape>(std::move(tree)));
}

}  // namespace engine
