#pragma once

#include "engine/core/TypeRegistry.h"

namespace engine {

// Registers the render component types: mesh filters and renderers, sprite renderers,
// cameras, lights, the scene's render settings, particles and camera views. Needs the UI
// types registered first (CameraView is a UI graphic).
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
