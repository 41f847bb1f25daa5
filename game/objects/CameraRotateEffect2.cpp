/*
 * Each frame steps the camera along its own right axis and then turns it back to the target; the
 * renewed axis bends the straight steps into a path round it.
 */
#include "game/objects/CameraRotateEffect2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void CameraRotateEffect2::Describe(engine::TypeBuilder<CameraRotateEffect2>& t) {
    t.field("speed", &CameraRotateEffect2::speed)
        .field("target", &CameraRotateEffect2::target)
        .field("stop", &CameraRotateEffect2::stop);
}

void CameraRotateEffect2::Start() { stop = false; }

void CameraRotateEffect2::Update() {
    engine::Transform& own = transform();
    own.Translate(own.right() * (speed * engine::Time::deltaTime()));
    own.LookAt(target->transform().position());
}

}  // namespace game
