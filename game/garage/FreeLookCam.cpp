/*
 * Turns the mouse axes into yaw on the rig and tilt on the camera's parent, and eases the rig
 * towards a target. Awake has to find the pivot before Update can turn it. Update does the turning
 * in every mode, while updateType decides which callback moves the rig. One-shot flags in Manager
 * replace the current angles and are cleared as they are used.
 */
#include "game/garage/FreeLookCam.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/core/Manager.h"

namespace game {
namespace {

constexpr float kTyreLookAngle = 12.0f;
constexpr float kPaintLookAngle = -18.0f;
constexpr float kTyreTiltAngle = -15.0f;
constexpr float kPaintTiltAngle = 1.2f;

}  // namespace

void FreeLookCam::Describe(engine::TypeBuilder<FreeLookCam>& t) {
    t.field("target", &FreeLookCam::target)
        .field("autoTargetPlayer", &FreeLookCam::autoTargetPlayer)
        .field("updateType", &FreeLookCam::updateType)
        .field("moveSpeed", &FreeLookCam::moveSpeed)
        .field("turnSpeed", &FreeLookCam::turnSpeed)
        .field("turnSmoothing", &FreeLookCam::turnSmoothing)
        .field("tiltMax", &FreeLookCam::tiltMax)
        .field("tiltMin", &FreeLookCam::tiltMin)
        .field("verticalAutoReturn", &FreeLookCam::verticalAutoReturn)
        .field("lookAngle", &FreeLookCam::lookAngle)
        .field("tiltAngle", &FreeLookCam::tiltAngle)
        .readonly("pivotEulers", &FreeLookCam::pivotEulers)
        .method("ManualUpdate", &FreeLookCam::ManualUpdate);
}

void FreeLookCam::Awake() {
    if (engine::Camera* camera = gameObject().GetComponentInChildren<engine::Camera>(true)) {
        pivot_ = camera->gameObject().parent();
    }
    if (engine::GameObject* pivotObject = pivot_.Get()) {
        pivotEulers_ = pivotObject->transform().eulerAngles();
        pivotTargetRot_ = pivotObject->transform().localRotation();
    }
    transformTargetRot_ = transform().localRotation();
}

void FreeLookCam::Start() {
    if (autoTargetPlayer) target = engine::GameObject::FindWithTag("Player");
}

void FreeLookCam::Update() {
    // Searches again when the target is gone or switched off, so a replacement player is picked
    // up.
    if (autoTargetPlayer && (!target || !target->activeSelf())) target = engine::GameObject::FindWithTag("Player");
    HandleRotationMovement();
}

void FreeLookCam::FixedUpdate() {
    if (updateType == FreeLookUpdate::FixedUpdate) FollowTarget(engine::Time::deltaTime());
}

void FreeLookCam::LateUpdate() {
    if (updateType == FreeLookUpdate::LateUpdate) FollowTarget(engine::Time::deltaTime());
}

// Does not check updateType, so a call in another mode adds an extra follow step.
void FreeLookCam::ManualUpdate() { FollowTarget(engine::Time::deltaTime()); }

void FreeLookCam::FollowTarget(float deltaTime) {
    engine::GameObject* followed = target.Get();
    if (!followed) return;
    // Covers a share of the remaining gap: speed 1 and a 0.02 s step close 2% of it.
    transform().SetPosition(engine::Lerp(transform().position(), followed->transform().position(), deltaTime * moveSpeed));
}

void FreeLookCam::HandleRotationMovement() {
    // No positive float is below denorm_min, so this stops only at a time scale of zero or less.
    // The one-shot requests then stay set until time runs again.
    if (engine::Time::timeScale() < std::numeric_limits<float>::denorm_min()) return;
    const float x = engine::Input::GetAxis("Mouse X");
    const float y = engine::Input::GetAxis("Mouse Y");
    Manager& flags = Manager::Instance();

    lookAngle += x * turnSpeed;
    // A request replaces the yaw, including this frame's mouse movement. If both are set, the tyre
    // request wins and the paint request waits for the next update.
    if (flags.fromTyre) {
        flags.fromTyre = false;
        lookAngle = kTyreLookAngle;
    } else if (flags.fromPaint) {
        flags.fromPaint = false;
        lookAngle = kPaintLookAngle;
    }
    transformTargetRot_ = engine::QuatFromEuler({0, lookAngle, 0});

    if (verticalAutoReturn) {
        // The tilt follows the axis directly and returns to 0 with it: at the default limits, y of
        // 0.5 gives -22.5 and y of -0.5 gives 37.5.
        tiltAngle = y > 0 ? engine::Lerp(0.0f, -tiltMin, y) : engine::Lerp(0.0f, tiltMax, -y);
    } else {
        tiltAngle -= y * turnSpeed;
        tiltAngle = engine::Clamp(tiltAngle, -tiltMin, tiltMax);
    }
    // Handled after the clamp, so the requested tilt is applied as it stands in this update.
    if (flags.fromTyreRot) {
        flags.fromTyreRot = false;
        tiltAngle = kTyreTiltAngle;
    } else if (flags.fromPaintRot) {
        flags.fromPaintRot = false;
        tiltAngle = kPaintTiltAngle;
    }
    pivotTargetRot_ = engine::QuatFromEuler({tiltAngle, pivotEulers_.y, pivotEulers_.z});

    engine::Transform& pivotTransform = pivot_->transform();
    if (turnSmoothing > 0) {
        // The share of the remaining turn made this frame: smoothing 5 at 0.02 s gives 0.1.
        const float step = turnSmoothing * engine::Time::deltaTime();
        pivotTransform.SetLocalRotation(engine::Slerp(pivotTransform.localRotation(), pivotTargetRot_, step));
        transform().SetLocalRotation(engine::Slerp(transform().localRotation(), transformTargetRot_, step));
    } else {
        pivotTransform.SetLocalRotation(pivotTargetRot_);
        transform().SetLocalRotation(transformTargetRot_);
    }
}

}  // namespace game
