#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// The kinds of renderer, so the renderer can tell them apart without a cast per frame.
enum class RendererKind { Mesh, Sprite };

// Base of what draws in the world (mesh and sprite renderers). It holds the shared materials
// named in the scene; `material()` gives the renderer its own copy of the first one the first
// time it is asked for, as the editor's renderers do, while `sharedMaterial()` changes the
// shared asset for everyone. A disabled renderer is not drawn.
class Renderer : public Component {
public:
    bool castShadows = true;
    bool receiveShadows = true;
    // Static geometry that never moves: the renderer merges it with other static geometry of
    // the same material into one draw.
    bool isStatic = false;

    ~Renderer() override = 0;
    static void Describe(TypeBuilder<Renderer>& t);

    // Returns the first shared material; throws MissingReference when there is none.
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // Returns this renderer's own copy of the first material, made on first use; throws
    // MissingReference when the renderer has no material.
    std::shared_ptr<Material> material();
    // Returns this renderer's own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    // Returns the world-space bounds of what the renderer draws.
    virtual Bounds WorldBounds() const = 0;
    virtual RendererKind kind() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;  // by slot: the material is this renderer's own copy
    bool listed_ = false;
};

}  // namespace engine
