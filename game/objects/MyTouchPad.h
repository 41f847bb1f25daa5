#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Turns the lifter camera by finger drags: horizontal drags add yaw, vertical drags a pitch
// kept between the limits, and the camera keeps facing its target.
class MyTouchPad : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    float orbitXSpeed = 0;
    float orbitYSpeed = 0;
    float minOrbitY = 0;
    float maxOrbitY = 0;
    float orbitX = 0;
    float orbitY = 0;
    engine::Quat currentRotation{1, 0, 0, 0};
    engine::Quat wantedRotation{1, 0, 0, 0};

    static void Describe(engine::TypeBuilder<MyTouchPad>& t);

    void OnDrag(engine::PointerEventData& event) override;

private:
    void ORBIT(engine::Vec2 delta);
    engine::Vec4 current() const { return {currentRotation.x, currentRotation.y, currentRotation.z, currentRotation.w}; }
    engine::Vec4 wanted() const { return {wantedRotation.x, wantedRotation.y, wantedRotation.z, wantedRotation.w}; }
};

}  // namespace game
