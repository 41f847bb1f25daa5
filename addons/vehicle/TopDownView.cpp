/*
 * Adds an overhead view and a held look-back view to the camera rig on the same object. Each frame
 * the look-back keys win over the top-down flag, and with neither the rig is left to place the
 * camera. Both placements are worked out afresh from the followed vehicle, without smoothing.
 */
#include "addons/vehicle/TopDownView.h"

#include <cmath>

#include "addons/vehicle/CarCameraRig.h"
#include "engine/input/Input.h"

namespace vehicle {

using engine::Vec3;

void TopDownView::Describe(engine::TypeBuilder<TopDownView>& t) {
    t.field("height", &TopDownView::height)
        .field("lookBackDistance", &TopDownView::lookBackDistance)
        .field("lookBackHeight", &TopDownView::lookBackHeight)
        .field("topDown", &TopDownView::topDown)
        .method("NextView", &TopDownView::NextView);
}

CarCameraRig* TopDownView::Rig() const { return gameObject().GetComponent<CarCameraRig>(); }

void TopDownView::SetTopDown(bool on) {
    topDown = on;
    CarCameraRig* rig = Rig();
    if (on || !rig) return;
    rig->view = 0;
    rig->Snap();
}

void TopDownView::NextView() {
    CarCameraRig* rig = Rig();
    if (topDown || !rig) {
        SetTopDown(false);
        return;
    }
    // The cycle runs through the rig's views, then top-down, then back to view 0 through
    // SetTopDown(false).
    if (rig->view >= CarCameraRig::kViewCount - 1) {
        SetTopDown(true);
        return;
    }
    rig->NextView();
}

void TopDownView::PlaceAbove(const engine::GameObject& followed) {
    const Vec3 forward = followed.transform().forward();
    // A heading along +z gives 0 degrees and along +x gives 90. With the nose straight up or down
    // there is no heading, so 0 is used.
    const float yaw =
        std::abs(forward.x) + std::abs(forward.z) > 1e-4f ? glm::degrees(std::atan2(forward.x, forward.z)) : 0.0f;
    transform().SetPosition(followed.transform().position() + Vec3(0, height, 0));
    // Pitched straight down about the vehicle's heading: its nose is the top of the picture.
    transform().SetEulerAngles({90.0f, yaw, 0.0f});
}

void TopDownView::PlaceLookingBack(const engine::GameObject& followed) {
    const engine::Transform& car = followed.transform();
    const Vec3 position = car.position() + car.forward() * lookBackDistance + Vec3(0, lookBackHeight, 0);
    const Vec3 look = car.position() + Vec3(0, 1, 0) - position;
    transform().SetPosition(position);
    if (glm::length(look) > 1e-4f) transform().SetRotation(glm::quatLookAtLH(glm::normalize(look), Vec3(0, 1, 0)));
}

void TopDownView::LateUpdate() {
    CarCameraRig* rig = Rig();
    // Saved before the keys are read, so that the frame of release can be told apart below.
    const bool wasLookingBack = lookingBack_;
    lookingBack_ = engine::Input::GetKey(kLookBackKey) || engine::Input::GetKey(kLookBackButton);
    const engine::GameObject* followed = rig ? rig->Followed() : nullptr;
    if (!followed) return;
    if (lookingBack_) {
        PlaceLookingBack(*followed);
        return;
    }
    if (topDown) {
        PlaceAbove(*followed);
        return;
    }
    // Back from the look over the boot: the chase view takes its place at once.
    if (wasLookingBack && rig) rig->Snap();
}

}  // namespace vehicle
