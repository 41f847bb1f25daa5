#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Mesh.h"

namespace engine {

// The mesh a MeshRenderer on the same object draws: a primitive by name or a mesh file.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    static void Describe(TypeBuilder<MeshFilter>& t) { t.field("mesh", &MeshFilter::mesh); }
};

}  // namespace engine
