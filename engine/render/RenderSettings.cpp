/*
 * Registers the scene's lighting settings while they are enabled and finds the one in force.
 * OnEnable and OnDisable keep RenderWorld's settings list, and Active takes its last entry. The
 * static sky functions go through Active at each call, so they follow whichever component is in
 * force at that moment.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/RenderWorld.h"

namespace engine {

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
    t.field("skybox", &RenderSettings::skybox)
        .field("ambientLight", &RenderSettings::ambientLight)
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStartDistance", &RenderSettings::fogStartDistance)
        .field("fogEndDistance", &RenderSettings::fogEndDistance);
}

RenderSettings::~RenderSettings() {
    if (listed_) RenderWorld::Remove(RenderWorld::Settings(), this);
}

RenderSettings* RenderSettings::Active() {
    auto& list = RenderWorld::Settings();
    return list.empty() ? nullptr : list.back();
}

std::shared_ptr<Material> RenderSettings::Skybox() {
    RenderSettings* settings = Active();
    // Null means either no active settings or settings without a sky; a caller that must tell them
    // apart asks Active.
    return settings ? settings->skybox : nullptr;
}

void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    RenderSettings* settings = Active();
    if (!settings) throw MissingReference("the scene has no RenderSettings for its sky material");
    // Changes only the active component's own field, so the material goes out of force with that
    // component.
    settings->skybox = std::move(material);
}

void RenderSettings::OnEnable() {
    RenderWorld::Add(RenderWorld::Settings(), this);
    listed_ = true;
}

void RenderSettings::OnDisable() {
    RenderWorld::Remove(RenderWorld::Settings(), this);
    listed_ = false;
}

}  // namespace engine
