#pragma once

#include "engine/core/Object.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on the same object with its materials (one material for
// the whole mesh; further materials are kept for the dump and for the game to change).
class MeshRenderer : public Renderer {
public:
    static void Describe(TypeBuilder<MeshRenderer>& t) { t.base<Renderer>(); }

    // Returns the mesh to draw, or nullptr when the object has no MeshFilter or no mesh.
    const Mesh* mesh() const;
    Bounds WorldBounds() const override;
    RendererKind kind() const override { return RendererKind::Mesh; }

private:
    // The MeshFilter found last time; looked up again once it is gone.
    mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
