#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;

// Geometry of many static renderers merged into one mesh in world space: position, normal,
// uv and colour interleaved (Mesh::kVertexFloats a vertex). Its triangles are ordered by the square cell of the ground
// their centre falls in, row by row, so the cells the camera sees draw as a few index ranges.
struct MergedMesh {
    struct Cell {
        Bounds bounds;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };
    std::shared_ptr<Material> material;  // the first member's; empty for the shadow casters
    bool receiveShadows = true;
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Cell> cells;
    Bounds bounds;
};

// Merges the opaque static mesh renderers: one mesh per look (renderers whose materials look
// alike and that agree on receiving shadows), and one mesh of every shadow caster whatever its
// material, for the shadow map. Static renderers are taken not to move; the merge is rebuilt
// when the set of static renderers, their meshes, materials or shadow flags change.
class StaticBatcher {
public:
    // Side of a cell in world units.
    static constexpr float kCellSize = 64;

    // True when `statics` differ from the renderers of the last Build.
    bool Changed(const std::vector<MeshRenderer*>& statics) const;
    // Merges `statics` (opaque, each with a mesh), replacing what was merged before. With
    // `take`, each merged mesh (every look in order, then the casters) is handed to it as soon
    // as it is made and its vertices and indices are freed after, so the whole merge is never
    // held at once (the renderer uploads each to the GPU there).
    void Build(const std::vector<MeshRenderer*>& statics, const std::function<void(const MergedMesh&)>& take = {});
    // The same, leaving the casters' mesh to MergeCasters: a frame without a shadow map never
    // pays for merging every caster a second time.
    void BuildWithoutCasters(const std::vector<MeshRenderer*>& statics,
                             const std::function<void(const MergedMesh&)>& take = {});
    // Merges the casters left out by BuildWithoutCasters, handing the mesh to `take` as Build
    // does. Does nothing when they are merged already or when `statics` are no longer those of
    // the last build (Changed: the next build merges them).
    void MergeCasters(const std::vector<MeshRenderer*>& statics, const std::function<void(const MergedMesh&)>& take = {});
    bool castersPending() const { return castersPending_; }

    // Frees the merged vertices and indices once they are on the GPU, keeping the cells, bounds
    // and materials drawing needs; a rebuild merges from the renderers again.
    void ReleaseGeometry();

    const std::vector<MergedMesh>& looks() const { return looks_; }
    const MergedMesh& casters() const { return casters_; }

private:
    // What a merge depends on, per renderer.
    struct Member {
        ObjectId renderer;
        std::uint64_t meshVersion = 0;
        const Material* material = nullptr;
        std::uint64_t materialVersion = 0;
        bool castShadows = true;
        bool receiveShadows = true;
        friend bool operator==(const Member&, const Member&) = default;
    };
    static Member MemberOf(const MeshRenderer& renderer);
    static void ReleaseGeometry(MergedMesh& merged);
    void BuildLooks(const std::vector<MeshRenderer*>& statics, const std::function<void(const MergedMesh&)>& take,
                    bool withCasters);

    std::vector<Member> members_;
    std::vector<MergedMesh> looks_;
    MergedMesh casters_;
    bool castersPending_ = false;
};

}  // namespace engine
