#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// An axis-aligned box.
struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 Center() const { return (min + max) * 0.5f; }
    // Returns the box around this box after a transform.
    Bounds Transformed(const Mat4& matrix) const;
    // Grows the box to hold another.
    void Encapsulate(const Bounds& other);
};

// Triangles with positions, normals, texture coordinates and optional vertex colours, in the
// object's own space.
// Primitive meshes (box, cylinder, sphere, plane, quad, ramp) are built in code; generated
// meshes (road strips, terrain) come from JSON files that tools write.
class Mesh : public Asset {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    // One colour per position (multiplied into the material's), or empty for white everywhere.
    std::vector<Vec4> colors;
    std::vector<std::uint32_t> indices;

    // Floats a vertex takes on the GPU: position, normal, uv, colour.
    static constexpr std::size_t kVertexFloats = 12;

    Mesh() = default;
    // A copy is a mesh of its own, with a version of its own.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    // Returns a shared primitive mesh by name ("Box" or "Cube", "Cylinder", "Sphere", "Plane",
    // "Quad", "Ramp"), or nullptr for an unknown name.
    static std::shared_ptr<Mesh> Primitive(std::string_view name);
    // Loads a mesh file: {"positions": [x, y, z, ...], "normals": [...], "uvs": [u, v, ...],
    // "colors": [r, g, b, a, ...] (optional), "indices": [...]}, or {"strip": {"points": [[x, y, z], ...], "width": w}} for a road
    // strip, or {"terrain": {"size": [w, d], "heights": [[...], ...]}} for a height grid.
    // Throws std::runtime_error naming the file and the fault.
    static std::shared_ptr<Mesh> LoadAsset(const std::string& absolutePath);
    static std::shared_ptr<Mesh> FromJson(const Json& description);
    // True when a document is a mesh file's (it has one of the shapes LoadAsset reads).
    static bool IsMeshDocument(const Json& document);
    // Gives LoadAsset a mesh read ahead from the file at `absolutePath`; a path already loaded
    // keeps its mesh.
    static void AddToCache(const std::string& absolutePath, std::shared_ptr<Mesh> mesh);

    // A road strip of `width` along a polyline (at least two points), u across, v along.
    static std::shared_ptr<Mesh> Strip(const std::vector<Vec3>& points, float width);
    // A terrain of `size` (x by z) over a grid of heights (rows along z, at least 2 x 2).
    static std::shared_ptr<Mesh> Terrain(Vec2 size, const std::vector<std::vector<float>>& heights);

    // Returns the bounds of the positions.
    const Bounds& bounds() const { return bounds_; }
    // Recomputes the bounds and, when they are missing, flat normals; call after editing.
    void RecalculateBounds();
    void RecalculateNormals();
    // Throws std::runtime_error when the arrays do not fit together.
    void Validate() const;
    // The colour of vertex `i`: its own, or white when the mesh has none.
    Vec4 ColorAt(std::size_t i) const { return i < colors.size() ? colors[i] : Vec4{1, 1, 1, 1}; }
    std::size_t triangleCount() const { return indices.size() / 3; }
    // Unique to this mesh and its current contents: it changes when the mesh is recalculated,
    // so the renderer's copy on the GPU is known to be stale.
    std::uint64_t version() const { return version_; }

private:
    static std::uint64_t NextVersion();

    Bounds bounds_;
    std::uint64_t version_ = NextVersion();
};

// A mesh field names a primitive ("Box"), a mesh file under the asset folder, or a model: a
// "file.glb#Node" node of it or the whole "file.glb" (engine/render/Model.h).
template <>
struct FieldCodec<std::shared_ptr<Mesh>, void> {
    static Json Encode(const std::shared_ptr<Mesh>& mesh) { return mesh ? Json(mesh->AssetName()) : Json(nullptr); }
    static void Decode(std::shared_ptr<Mesh>& mesh, const Json& j, LoadContext& ctx);
};

}  // namespace engine
