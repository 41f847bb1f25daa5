#include "addons/vehicle/CameraChangeControl.h"

#include "addons/vehicle/CarCameraRig.h"
#include "engine/core/Scene.h"

namespace vehicle {

void CameraChangeControl::ChangeCamera() {
    if (CarCameraRig* rig = engine::FindObjectOfType<CarCameraRig>()) rig->NextView();
}

void CameraChangeControl::OnPointerClick(engine::PointerEventData& /*event*/) { ChangeCamera(); }

}  // namespace vehicle
