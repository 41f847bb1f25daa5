#pragma once

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A UI panel that shows what a camera sees (the minimap's top-down camera), drawn into a
// texture the size of the panel and tinted by the graphic's colour.
class CameraView : public Graphic {
public:
    Ref<Camera> camera;

    static void Describe(TypeBuilder<CameraView>& t) { t.base<Graphic>().field("camera", &CameraView::camera); }
};

}  // namespace engine
