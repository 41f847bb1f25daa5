#include "addons/vehicle/CameraChangeControl.h"

#include "addons/vehicle/CarCameraRig.h"
#include "addons/vehicle/TopDownView.h"
#include "engine/core/Scene.h"

namespace vehicle {

void CameraChangeControl::ChangeCamera() {
    // With the top-down view beside the rig the cycle is its; it runs while the rig is off.
    if (TopDownView* views = engine::FindObjectOfType<TopDownView>()) {
        views->NextView();
        return;
    }
    if (CarCameraRig* rig = engine::FindObjectOfType<CarCameraRig>()) rig->NextView();
}

void CameraChangeControl::OnPointerClick(engine::PointerEventData& /*event*/) { ChangeCamera(); }

}  // namespace vehicle
