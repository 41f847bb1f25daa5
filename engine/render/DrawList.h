#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;
class Renderer;

// One renderer to draw this frame that is not merged static geometry: a moving mesh, a
// transparent mesh or a sprite.
struct DrawItem {
    Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;  // null for a sprite
    const Material* material = nullptr;
    Mat4 model{1};
    glm::mat3 normalMatrix{1};
    Bounds bounds;
    int order = 0;  // place among the enabled renderers, which keeps draws in a stable order
    bool transparent = false;
    bool castShadows = true;
    bool receiveShadows = true;
};

// Opaque items with the same mesh and look, drawn as one instanced draw.
struct InstanceRun {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // null in a shadow view: depth needs no material
    bool receiveShadows = true;
    std::uint32_t first = 0;  // into DrawView::instances
    std::uint32_t count = 0;
};

// What one camera (or the sun's shadow map) draws of the items: instanced runs of opaque
// items in the order each first appears, and transparent items from far to near.
struct DrawView {
    std::vector<InstanceRun> runs;
    std::vector<const DrawItem*> instances;
    std::vector<const DrawItem*> transparent;
    // Working space, kept between frames so a frame allocates nothing once warm.
    std::vector<const DrawItem*> scratch;
    std::vector<InstanceRun> scratchRuns;
};

// The renderers of a frame, walked once and shared by every view that frame draws. Knows
// nothing of OpenGL.
class DrawList {
public:
    // Returns the material a renderer draws with: its first one, or `fallback`.
    static const Material& MaterialOf(const Renderer& renderer, const Material& fallback);
    // True for materials drawn blended, after the opaque ones.
    static bool IsTransparent(const Material& material);

    // Collects the enabled renderers: opaque static meshes into statics() when `mergeStatics`,
    // everything else that has something to draw into items().
    void Gather(const Material& fallback, bool mergeStatics = true);
    const std::vector<MeshRenderer*>& statics() const { return statics_; }
    const std::vector<DrawItem>& items() const { return items_; }

    // Fills `view` with what `frustum` sees. A shadow view takes only opaque shadow casters and
    // groups them by mesh alone. Without `instancing` every item is a run of its own.
    void Prepare(const Frustum& frustum, const Vec3& eye, bool shadowView, DrawView& view, bool instancing = true) const;

private:
    std::vector<MeshRenderer*> statics_;
    std::vector<DrawItem> items_;
};

}  // namespace engine
