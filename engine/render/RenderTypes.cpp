/*
 * Fills a type registry with the render components, giving each class the name it is registered
 * under. The calls run in a fixed order that later entries depend on.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    // Base types come before the types built on them.
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<Renderer>("Renderer");
    registry.Register<MeshRenderer>("MeshRenderer");
    // Describing a sprite renderer names Renderer as its base, so the Renderer entry has to come
    // first.
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<RenderSettings>("RenderSettings");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<CameraView>("CameraView");
}

}  // namespace engine
