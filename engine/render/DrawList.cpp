/*
 * Walks the enabled renderers once per Gather, then lets Prepare cull, sort and group the
 * resulting items for one view at a time. Opaque items are sorted so that equal meshes and looks
 * are neighbours and can be joined into runs; transparent ones are ordered by distance instead. A
 * DrawView holds pointers into items_, so it is valid only until the next Gather, which clears
 * that vector.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <functional>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

std::uint64_t LookKey(const Material* material) { return material ? material->LookHash() : 0; }

// The look hash only brings candidates together in the sort. LooksLike makes the decision here, so
// two different materials with the same hash are never drawn as one.
bool SameRun(const InstanceRun& run, const DrawItem& item, bool shadowView) {
    if (run.mesh != item.mesh) return false;
    if (shadowView) return true;
    if (run.receiveShadows != item.receiveShadows) return false;
    return run.material == item.material || run.material->LooksLike(*item.material);
}

}  // namespace

const Material& DrawList::MaterialOf(const Renderer& renderer, const Material& fallback) {
    const auto& materials = renderer.sharedMaterials();
    return !materials.empty() && materials[0] ? *materials[0] : fallback;
}

bool DrawList::IsTransparent(const Material& m) {
    return m.shader() == ShaderKind::Transparent || m.shader() == ShaderKind::Sprite || m.shader() == ShaderKind::Particle;
}

void DrawList::Gather(const Material& fallback, bool mergeStatics) {
    statics_.clear();
    items_.clear();
    int order = 0;
    for (Renderer* renderer : RenderWorld::Renderers()) {
        // Counted before anything is skipped, so the number is the renderer's place in the whole
        // list, whatever happens to the others.
        ++order;
        DrawItem item;
        if (renderer->kind() == RendererKind::Mesh) {
            auto* meshRenderer = static_cast<MeshRenderer*>(renderer);
            const Mesh* mesh = meshRenderer->mesh();
            if (!mesh || mesh->triangleCount() == 0) continue;
            item.material = &MaterialOf(*meshRenderer, fallback);
            item.transparent = IsTransparent(*item.material);
            // A transparent static mesh stays an ordinary item because it has to be sorted by
            // distance for each view.
            if (mergeStatics && meshRenderer->isStatic && !item.transparent) {
                statics_.push_back(meshRenderer);
                continue;
            }
            item.mesh = mesh;
            item.model = meshRenderer->transform().LocalToWorld();
            item.bounds = mesh->bounds().Transformed(item.model);
            // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
            // a model scale of (2, 1, 1) scales normals by (0.5, 1, 1).
            item.normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
        } else if (renderer->kind() == RendererKind::Sprite) {
            auto* sprite = static_cast<SpriteRenderer*>(renderer);
            item.material = &MaterialOf(*sprite, fallback);
            // A sprite is blended whatever its material's shader is. Its mesh stays null, which is
            // how later code can tell it from a mesh item.
            item.transparent = true;
            item.model = sprite->transform().LocalToWorld();
            item.bounds = sprite->WorldBounds();
        } else {
            continue;
        }
        item.renderer = renderer;
        item.order = order;
        item.castShadows = renderer->castShadows;
        item.receiveShadows = renderer->receiveShadows;
        items_.push_back(item);
    }
}

void DrawList::Prepare(const Frustum& frustum, const Vec3& eye, bool shadowView, DrawView& view,
                       bool instancing) const {
    view.runs.clear();
    view.instances.clear();
    view.transparent.clear();
    view.scratch.clear();
    view.scratchRuns.clear();
    for (const DrawItem& item : items_) {
        if (shadowView && (item.transparent || !item.castShadows)) continue;
        if (!frustum.Sees(item.bounds)) continue;
        (item.transparent ? view.transparent : view.scratch).push_back(&item);
    }

    // Items that can share a draw become neighbours; the order breaks ties so runs come out
    // the same in every run of the game.
    std::sort(view.scratch.begin(), view.scratch.end(), [shadowView](const DrawItem* a, const DrawItem* b) {
        // std::less gives a total order over unrelated pointers, which the built-in < does not
        // promise and std::sort needs.
        if (a->mesh != b->mesh) return std::less<const Mesh*>()(a->mesh, b->mesh);
        if (!shadowView) {
            if (a->receiveShadows != b->receiveShadows) return a->receiveShadows < b->receiveShadows;
            std::uint64_t ka = LookKey(a->material), kb = LookKey(b->material);
            if (ka != kb) return ka < kb;
        }
        return a->order < b->order;
    });
    for (std::size_t i = 0; i < view.scratch.size(); ++i) {
        const DrawItem* item = view.scratch[i];
        if (view.scratchRuns.empty() || !instancing || !SameRun(view.scratchRuns.back(), *item, shadowView)) {
            InstanceRun run;
            run.mesh = item->mesh;
            run.material = shadowView ? nullptr : item->material;
            run.receiveShadows = item->receiveShadows;
            // Until the runs are reordered, `first` holds the first member's place in scratch.
            run.first = static_cast<std::uint32_t>(i);
            view.scratchRuns.push_back(run);
        }
        ++view.scratchRuns.back().count;
    }
    // The first sort follows memory addresses, which can change from launch to launch. Ordering
    // the runs by their first member's place in the renderer list removes that dependence.
    std::sort(view.scratchRuns.begin(), view.scratchRuns.end(), [&view](const InstanceRun& a, const InstanceRun& b) {
        return view.scratch[a.first]->order < view.scratch[b.first]->order;
    });
    // Copies the members out in the new run order and re-points each run. With scratch A2 A5 B1
    // (mesh and order), the runs are A at 0 and B at 2; sorted, B comes first, so instances
    // becomes B1 A2 A5 with B at 0 and A at 1.
    for (const InstanceRun& run : view.scratchRuns) {
        InstanceRun placed = run;
        placed.first = static_cast<std::uint32_t>(view.instances.size());
        view.instances.insert(view.instances.end(), view.scratch.begin() + run.first,
                              view.scratch.begin() + run.first + run.count);
        view.runs.push_back(placed);
    }

    // Distance is measured to the centre of the box, so large or overlapping items are ordered
    // only approximately; equal distances fall back to the list order.
    std::stable_sort(view.transparent.begin(), view.transparent.end(), [&eye](const DrawItem* a, const DrawItem* b) {
        float da = glm::length(a->bounds.Center() - eye), db = glm::length(b->bounds.Center() - eye);
        return da != db ? da > db : a->order < b->order;
    });
}

}  // namespace engine
