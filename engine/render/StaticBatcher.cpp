/*
 * Turns many static mesh renderers into a few world-space meshes cut into ground cells. A build
 * records a fingerprint of each renderer, groups the renderers by look, then merges each group:
 * vertices are appended, triangles sorted by cell, and one index range written per cell. Shadow
 * casters go through the same merge as one extra group, either in the same build or later through
 * MergeCasters. Changed compares the current renderers with the recorded fingerprints, so they
 * must be passed in the same order each time.
 */
#include "engine/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// A renderer on its way into a merge.
struct Placed {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    Mat4 toWorld{1};
};

// Points at the renderer's own shared_ptr, so a caller can either just look or copy it to share
// ownership. Null when there is no slot or the first one is empty.
const std::shared_ptr<Material>* FirstMaterial(const MeshRenderer& renderer) {
    const auto& materials = renderer.sharedMaterials();
    return !materials.empty() && materials[0] ? &materials[0] : nullptr;
}

// Two missing materials match, one missing does not. The hash rejects most mismatches cheaply, and
// LooksLike settles equal hashes.
bool SameLook(const Material* a, const Material* b) {
    if (a == b) return true;
    return a && b && a->LookHash() == b->LookHash() && a->LooksLike(*b);
}

// A triangle of a merge and the cell its centre falls in.
struct Triangle {
    // The indices are already offset into the merged vertices, so sorting triangles needs no
    // further fixing up.
    int cellX = 0, cellZ = 0;
    std::uint32_t index[3] = {};
};

// Floor, not a plain cast: -10 / 64 is about -0.16 and gives cell -1. Truncation would give 0 and
// make the cells around the origin twice as wide.
int CellOf(float coordinate) { return static_cast<int>(std::floor(coordinate / StaticBatcher::kCellSize)); }

Vec3 VertexAt(const MergedMesh& merged, std::uint32_t index) {
    const float* v = &merged.vertices[static_cast<std::size_t>(index) * Mesh::kVertexFloats];
    return {v[0], v[1], v[2]};
}

// Appends a renderer's vertices in world space and its triangles to `triangles`.
void Append(MergedMesh& merged, const Placed& placed, std::vector<Triangle>& triangles) {
    const Mesh& mesh = *placed.mesh;
    // The inverse transpose keeps normals perpendicular to their surface under non-uniform scale.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(placed.toWorld));
    // Taken before anything is appended: with 24 vertices already merged, this mesh's index 3
    // becomes 27.
    const auto base = static_cast<std::uint32_t>(merged.vertices.size() / Mesh::kVertexFloats);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3 p = Vec3(placed.toWorld * Vec4(mesh.positions[i], 1));
        Vec3 n = normalMatrix * (i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0});
        float length = glm::length(n);
        // A normal of almost no length stays as it is rather than being divided by zero.
        if (length > 1e-8f) n /= length;
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{0, 0};
        Vec4 c = mesh.ColorAt(i);
        merged.vertices.insert(merged.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    // Only whole triangles, and none that names a vertex the mesh does not have.
    const std::size_t whole = mesh.indices.size() / 3 * 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        const std::uint32_t* t = &mesh.indices[i];
        if (t[0] >= mesh.positions.size() || t[1] >= mesh.positions.size() || t[2] >= mesh.positions.size()) continue;
        Triangle triangle;
        for (int k = 0; k < 3; ++k) triangle.index[k] = base + t[k];
        Vec3 center = (VertexAt(merged, triangle.index[0]) + VertexAt(merged, triangle.index[1]) +
                       VertexAt(merged, triangle.index[2])) / 3.0f;
        triangle.cellX = CellOf(center.x);
        triangle.cellZ = CellOf(center.z);
        triangles.push_back(triangle);
    }
}

// Merges the members' geometry with the triangles ordered by cell, row by row, one Cell per
// cell. Cells go by triangle, not by renderer, so a large mesh such as the terrain is cut up
// and only the parts a camera sees are drawn.
void Merge(MergedMesh& merged, const std::vector<const Placed*>& members) {
    std::size_t vertexCount = 0, indexCount = 0;
    for (const Placed* placed : members) {
        vertexCount += placed->mesh->positions.size();
        indexCount += placed->mesh->indices.size();
    }
    // Reserves the full size up front, so appending does not keep regrowing a large buffer.
    merged.vertices.reserve(vertexCount * Mesh::kVertexFloats);
    std::vector<Triangle> triangles;
    triangles.reserve(indexCount / 3);
    for (const Placed* placed : members) Append(merged, *placed, triangles);
    // Stable, so triangles within one cell keep the order of their members and meshes.
    std::stable_sort(triangles.begin(), triangles.end(), [](const Triangle& a, const Triangle& b) {
        return a.cellZ != b.cellZ ? a.cellZ < b.cellZ : a.cellX < b.cellX;
    });
    merged.indices.reserve(triangles.size() * 3);
    const Triangle* previous = nullptr;
    for (const Triangle& triangle : triangles) {
        // Sorting has put a cell's triangles side by side, so a change from the previous triangle
        // is enough to start a new cell.
        if (!previous || previous->cellX != triangle.cellX || previous->cellZ != triangle.cellZ) {
            // The box starts as a point on real geometry, so it never stretches to cover some
            // default position.
            Vec3 first = VertexAt(merged, triangle.index[0]);
            // The range starts where the indices end now: after a first cell of two triangles, the
            // next one starts at index 6.
            merged.cells.push_back({{first, first}, static_cast<std::uint32_t>(merged.indices.size()), 0});
        }
        MergedMesh::Cell& cell = merged.cells.back();
        for (std::uint32_t index : triangle.index) {
            Vec3 p = VertexAt(merged, index);
            cell.bounds.Encapsulate({p, p});
            merged.indices.push_back(index);
        }
        cell.indexCount += 3;
        previous = &triangle;
    }
    for (std::size_t i = 0; i < merged.cells.size(); ++i) {
        // The first cell replaces the default bounds instead of growing them; a merge without
        // triangles keeps the default.
        if (i == 0) merged.bounds = merged.cells[i].bounds;
        else merged.bounds.Encapsulate(merged.cells[i].bounds);
    }
}

}  // namespace

StaticBatcher::Member StaticBatcher::MemberOf(const MeshRenderer& renderer) {
    const auto* material = FirstMaterial(renderer);
    const Material* m = material ? material->get() : nullptr;
    const Mesh* mesh = renderer.mesh();
    // The transform is not part of the fingerprint, so moving a static renderer does not by itself
    // count as a change.
    return {renderer.Id(), mesh ? mesh->version() : 0, m, m ? m->version() : 0, renderer.castShadows, renderer.receiveShadows};
}

void StaticBatcher::ReleaseGeometry(MergedMesh& merged) {
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<float>().swap(merged.vertices);
    std::vector<std::uint32_t>().swap(merged.indices);
}

void StaticBatcher::ReleaseGeometry() {
    for (MergedMesh& look : looks_) ReleaseGeometry(look);
    ReleaseGeometry(casters_);
}

bool StaticBatcher::Changed(const std::vector<MeshRenderer*>& statics) const {
    if (statics.size() != members_.size()) return true;
    for (std::size_t i = 0; i < statics.size(); ++i) {
        // Compared position by position, so the same renderers in another order also count as
        // changed.
        if (!(MemberOf(*statics[i]) == members_[i])) return true;
    }
    return false;
}

void StaticBatcher::Build(const std::vector<MeshRenderer*>& statics, const std::function<void(const MergedMesh&)>& take) {
    BuildLooks(statics, take, true);
}

void StaticBatcher::BuildWithoutCasters(const std::vector<MeshRenderer*>& statics,
                                        const std::function<void(const MergedMesh&)>& take) {
    BuildLooks(statics, take, false);
}

void StaticBatcher::MergeCasters(const std::vector<MeshRenderer*>& statics,
                                 const std::function<void(const MergedMesh&)>& take) {
    // Merging a changed set here would leave the casters out of step with the looks, so that waits
    // for the next build.
    if (!castersPending_ || Changed(statics)) return;
    std::vector<Placed> placed;
    placed.reserve(statics.size());
    for (const MeshRenderer* renderer : statics) {
        if (!renderer->mesh() || !renderer->castShadows) continue;
        placed.push_back({renderer, renderer->mesh(), renderer->transform().LocalToWorld()});
    }
    std::vector<const Placed*> casters;
    casters.reserve(placed.size());
    // Pointers are taken only once the vector has stopped growing, so none is left dangling.
    for (const Placed& p : placed) casters.push_back(&p);
    Merge(casters_, casters);
    castersPending_ = false;
    // Without a receiver the geometry stays in casters_ for the caller to read.
    if (!take) return;
    take(casters_);
    ReleaseGeometry(casters_);
}

void StaticBatcher::BuildLooks(const std::vector<MeshRenderer*>& statics,
                               const std::function<void(const MergedMesh&)>& take, bool withCasters) {
    members_.clear();
    looks_.clear();
    casters_ = {};
    // Set only when this build skips the casters; MergeCasters clears it.
    castersPending_ = !withCasters;
    std::vector<Placed> placed;
    placed.reserve(statics.size());
    std::vector<std::size_t> lookOf;
    lookOf.reserve(statics.size());
    for (const MeshRenderer* renderer : statics) {
        // Recorded before the mesh check, so the list matches the input one for one, as Changed
        // expects.
        members_.push_back(MemberOf(*renderer));
        const Mesh* mesh = renderer->mesh();
        if (!mesh) continue;
        Placed p;
        p.renderer = renderer;
        p.mesh = mesh;
        p.toWorld = renderer->transform().LocalToWorld();
        placed.push_back(p);

        const auto* material = FirstMaterial(*renderer);
        const Material* m = material ? material->get() : nullptr;
        std::size_t look = 0;
        // Searches in order of creation, so a renderer joins the first look that matches in both
        // shadow reception and material.
        while (look < looks_.size() &&
               !(looks_[look].receiveShadows == renderer->receiveShadows && SameLook(looks_[look].material.get(), m))) {
            ++look;
        }
        if (look == looks_.size()) {
            looks_.emplace_back();
            looks_.back().material = material ? *material : nullptr;
            looks_.back().receiveShadows = renderer->receiveShadows;
        }
        // Pushed together with placed, after the mesh check, so one index serves both vectors.
        lookOf.push_back(look);
    }
    std::vector<std::vector<const Placed*>> members(looks_.size());
    std::vector<const Placed*> casters;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        members[lookOf[i]].push_back(&placed[i]);
        // A caster is listed here as well as in its look, so its geometry is merged twice, once
        // for each purpose.
        if (placed[i].renderer->castShadows) casters.push_back(&placed[i]);
    }
    auto handOver = [&](MergedMesh& merged) {
        if (!take) return;
        // The receiver has to use or copy the vertices and indices during the call, as they are
        // freed right after it.
        take(merged);
        ReleaseGeometry(merged);
    };
    for (std::size_t look = 0; look < looks_.size(); ++look) {
        Merge(looks_[look], members[look]);
        handOver(looks_[look]);
    }
    if (!withCasters) return;
    Merge(casters_, casters);
    handOver(casters_);
}

}  // namespace engine
