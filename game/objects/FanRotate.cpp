/*
 * Applies the same turn on each Update with no delta time, so the speed is an angle per frame and
 * the visible spin rate follows the frame rate.
 */
#include "game/objects/FanRotate.h"

namespace game {

void FanRotate::Describe(engine::TypeBuilder<FanRotate>& t) {
    t.field("speed", &FanRotate::speed).field("RotateAxis", &FanRotate::RotateAxis);
}

void FanRotate::Update() {
    switch (RotateAxis) {
    case Axis::Y:
        transform().Rotate({0, speed, 0});
        break;
    case Axis::Z:
        transform().Rotate({0, 0, speed});
        break;
    default:
        // X, and any authored value outside the enumeration.
        transform().Rotate({speed, 0, 0});
        break;
    }
}

}  // namespace game
