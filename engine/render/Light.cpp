/*
 * Keeps enabled lights in RenderWorld's list and picks the sun from it. OnEnable adds the light
 * and OnDisable takes it out, while listed_ lets the destructor remove an entry that would
 * otherwise dangle.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderWorld.h"

namespace engine {

void Light::Describe(TypeBuilder<Light>& t) {
    t.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows);
}

Light::~Light() {
    if (listed_) RenderWorld::Remove(RenderWorld::Lights(), this);
}

Light* Light::Sun() {
    Light* best = nullptr;
    for (Light* light : RenderWorld::Lights()) {
        if (light->type != LightType::Directional) continue;
        // On equal intensity the light that comes first in the list stays the sun.
        if (!best || light->intensity > best->intensity) best = light;
    }
    return best;
}

void Light::OnEnable() {
    RenderWorld::Add(RenderWorld::Lights(), this);
    listed_ = true;
}

void Light::OnDisable() {
    RenderWorld::Remove(RenderWorld::Lights(), this);
    listed_ = false;
}

}  // namespace engine
