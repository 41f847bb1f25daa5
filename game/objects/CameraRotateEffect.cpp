/*
 * Each frame steps the camera along its own right axis, and backwards too until stop is set, then
 * turns it to the target. Start clears stop and schedules StopIt to set it.
 */
#include "game/objects/CameraRotateEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {
namespace {

constexpr float kBackAwaySeconds = 4.2f;
constexpr float kBackAwaySpeed = 1.05f;

}  // namespace

void CameraRotateEffect::Describe(engine::TypeBuilder<CameraRotateEffect>& t) {
    t.field("speed", &CameraRotateEffect::speed)
        .field("target", &CameraRotateEffect::target)
        .field("stop", &CameraRotateEffect::stop)
        .method("StopIt", &CameraRotateEffect::StopIt);
}

void CameraRotateEffect::Start() {
    stop = false;
    Invoke("StopIt", kBackAwaySeconds);
}

void CameraRotateEffect::Update() {
    engine::Transform& own = transform();
    const float dt = engine::Time::deltaTime();
    own.Translate(own.right() * (speed * dt));
    // 1.05 units a second for 4.2 s backs away about 4.4 units.
    if (!stop) own.Translate(-own.forward() * (kBackAwaySpeed * dt));
    // Turning last renews the right axis for the next step, which bends the path round the target.
    own.LookAt(target->transform().position());
}

void CameraRotateEffect::StopIt() { stop = true; }

}  // namespace game
