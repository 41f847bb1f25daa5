#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
    // The renderer asks every frame; the handle spares a search of the object's components.
    const MeshFilter* filter = filter_.Get();
    if (!filter) {
        const GameObject* owner = OwnerOrNull();
        filter = owner ? owner->GetComponent<MeshFilter>() : nullptr;
        filter_ = const_cast<MeshFilter*>(filter);
    }
    return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* drawn = mesh();
    if (!drawn) return {};
    return drawn->bounds().Transformed(transform().LocalToWorld());
}

}  // namespace engine
