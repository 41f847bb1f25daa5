#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// A model read from a binary glTF file (.glb): its named nodes, each with a local transform and
// optionally a mesh, and its materials.
//
// The file's right-handed space is turned into the world's left-handed one by mirroring x (and
// reversing the triangles' winding), so a model whose front faces glTF's +z faces +z here too.
// A node's mesh holds every triangle primitive of the node's glTF mesh; each vertex colour is
// the file's COLOR_0 (white without one) times the base colour of the primitive's material, so
// a part looks the same whichever single material draws it (turned from glTF's linear colours
// into the display colours materials use). The materials are kept for what
// vertex colours cannot carry: whether a part is see-through (blend mode) and its alpha.
//
// Every index and byte range of the file is checked before it is read: a damaged file is
// refused with one message, never read past its end.
class Model : public Asset {
public:
    struct Node {
        std::string name;
        int parent = -1;  // index into nodes(), or -1 for a root
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        std::shared_ptr<Mesh> mesh;  // in the node's own space; nullptr for an empty node
    };

    // Returns the model file at an absolute path, the same object for the same path during the
    // run; throws std::runtime_error naming the file and the fault.
    static std::shared_ptr<Model> LoadAsset(const std::string& absolutePath);
    // Gives LoadAsset a model read ahead from the file at `absolutePath`; a path already
    // loaded keeps its model.
    static void AddToCache(const std::string& absolutePath, std::shared_ptr<Model> model);
    // Reads a model from the bytes of a .glb file; throws std::runtime_error naming the fault.
    static std::shared_ptr<Model> FromBytes(const std::vector<unsigned char>& bytes);

    // The nodes, parents before their children, in the file's order otherwise.
    const std::vector<Node>& nodes() const { return nodes_; }
    // Returns the first node of that name, or nullptr.
    const Node* FindNode(std::string_view name) const;
    // The node's transform relative to the model's root.
    Mat4 ModelMatrix(const Node& node) const;
    // Every node's mesh placed in the model's space and joined into one (made once).
    std::shared_ptr<Mesh> Merged() const;

    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    // Returns the material of that name, or nullptr.
    std::shared_ptr<Material> FindMaterial(std::string_view name) const;

private:
    std::vector<Node> nodes_;
    std::vector<std::shared_ptr<Material>> materials_;
    mutable std::shared_ptr<Mesh> merged_;

    friend class ModelReader;
};

// Splits a model reference "models/cars/Hatch.glb#Body" into the file and the part after '#'
// (empty when there is none). Returns false when `reference` does not name a .glb file.
bool SplitModelReference(std::string_view reference, std::string& file, std::string& part);

}  // namespace engine
