// A binary glTF file (.glb) as the model reader takes it: any bytes are refused with a message
// or give a model whose every mesh holds together (one colour, normal and uv per position,
// whole triangles, indices inside the mesh) and whose nodes name parents before themselves.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/Model.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::StartOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    std::shared_ptr<engine::Model> model;
    try {
        model = engine::Model::FromBytes(bytes);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const auto& nodes = model->nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].parent >= static_cast<int>(i)) fuzzsupport::Fail("a node comes before its parent");
        if (!nodes[i].mesh) continue;
        const engine::Mesh& mesh = *nodes[i].mesh;
        try {
            mesh.Validate();
        } catch (const std::runtime_error& e) {
            fuzzsupport::Fail(std::string("a read mesh does not hold together: ") + e.what());
        }
        if (mesh.colors.size() != mesh.positions.size()) fuzzsupport::Fail("a read mesh lacks colours");
    }
    model->Merged()->Validate();
    return 0;
}
