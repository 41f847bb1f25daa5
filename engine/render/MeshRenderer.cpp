#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
    const GameObject* owner = OwnerOrNull();
    const MeshFilter* filter = owner ? owner->GetComponent<MeshFilter>() : nullptr;
    return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* drawn = mesh();
    if (!drawn) return {};
    return drawn->bounds().Transformed(transform().LocalToWorld());
}

}  // namespace engine
