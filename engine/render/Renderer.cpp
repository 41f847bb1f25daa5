/*
 * Keeps a renderer's material slots and its place in the world's renderer list. A parallel flag
 * per slot records whether the material is this renderer's own copy, so reading through material()
 * or materials() copies a shared one at most once until the slot is set again.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Renderer::~Renderer() {
    // Covers a renderer destroyed while still enabled, which would otherwise leave a dangling
    // pointer in the list.
    if (listed_) RenderWorld::Remove(RenderWorld::Renderers(), this);
}

void Renderer::Describe(TypeBuilder<Renderer>& t) {
    t.property("materials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials)
        .field("castShadows", &Renderer::castShadows)
        .field("receiveShadows", &Renderer::receiveShadows)
        .field("isStatic", &Renderer::isStatic);
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    if (materials_.empty() || !materials_[0]) throw MissingReference("the renderer on " + gameObject().Path() + " has no material");
    return materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = std::move(material);
    // Both vectors must stay the same length, because the copying getters index them with one slot
    // number.
    owned_.resize(materials_.size(), false);
    // An instance counts as owned already, so material() returns it without copying again.
    owned_[0] = materials_[0] && materials_[0]->isInstance();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
    // Called only for its throw: past this line slot 0 exists and is not null.
    sharedMaterial();
    if (!owned_[0]) {
        materials_[0] = materials_[0]->Instantiate();
        owned_[0] = true;
    }
    return materials_[0];
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        // Empty slots stay null in the result.
        if (materials_[i] && !owned_[i]) {
            materials_[i] = materials_[i]->Instantiate();
            owned_[i] = true;
        }
    }
    return materials_;
}

void Renderer::OnEnable() {
    RenderWorld::Add(RenderWorld::Renderers(), this);
    listed_ = true;
}

void Renderer::OnDisable() {
    RenderWorld::Remove(RenderWorld::Renderers(), this);
    listed_ = false;
}

}  // namespace engine
