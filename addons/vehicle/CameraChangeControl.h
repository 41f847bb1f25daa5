#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace vehicle {

// The camera-change control: a UI element that cycles the driving camera's view when tapped
// (through the top-down view too, when the camera has one: TopDownView).
class CameraChangeControl : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CameraChangeControl>& t) { t.method("ChangeCamera", &CameraChangeControl::ChangeCamera); }
    // Cycles the view of the first active driving camera.
    void ChangeCamera();
    void OnPointerClick(engine::PointerEventData& event) override;
};

}  // namespace vehicle
