#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace vehicle {

class CarCameraRig;

// Two more ways of looking from the driving camera, on the object of its CarCameraRig (after
// it, so it moves the camera once the rig has): a view straight down on the followed vehicle
// for the last metres into a bay, which joins the rig's views as the last of the camera cycle,
// and a look back over the boot while B (the controller's left shoulder button) is held.
// The rig keeps following underneath (it is never switched off, so the two keep their order
// in the frame); in the top-down view the vehicle's nose points up the screen.
class TopDownView : public engine::Component {
public:
    float height = 24.0f;           // metres above the vehicle
    float lookBackDistance = 6.0f;  // in front of the vehicle, looking back at it
    float lookBackHeight = 2.4f;
    bool topDown = false;  // the top-down view is on

    static constexpr const char* kLookBackKey = "B";
    static constexpr const char* kLookBackButton = "Gamepad leftshoulder";

    static void Describe(engine::TypeBuilder<TopDownView>& t);

    // The camera cycle: the rig's views in turn, then the top-down view, then the first again.
    void NextView();
    // True while the look-back key or button is held.
    bool lookingBack() const { return lookingBack_; }

    void LateUpdate() override;

private:
    CarCameraRig* Rig() const;
    void SetTopDown(bool on);
    void PlaceAbove(const engine::GameObject& followed);
    void PlaceLookingBack(const engine::GameObject& followed);

    bool lookingBack_ = false;
};

}  // namespace vehicle
