/*
 * Each LateUpdate takes the level direction from the tracked object to the stored target, then
 * either hides the look or moves this object above and ahead of the tracked one, turned to the
 * target. SetTarget only stores the point, so a new target shows at the next LateUpdate. Both
 * outcomes go through Show, which records pointing_ and switches the drawn child.
 */
#include "addons/minimap/GuideArrow.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace minimap {

using engine::Vec3;

void GuideArrow::Describe(engine::TypeBuilder<GuideArrow>& t) {
    t.field("tracked", &GuideArrow::tracked)
        .field("viewCamera", &GuideArrow::viewCamera)
        .field("look", &GuideArrow::look)
        .field("height", &GuideArrow::height)
        .field("ahead", &GuideArrow::ahead)
        .field("seenWithin", &GuideArrow::seenWithin)
        .readonly("pointing", &GuideArrow::pointing);
}

void GuideArrow::SetTarget(const Vec3& target) {
    target_ = target;
    hasTarget_ = true;
}

bool GuideArrow::InView(const engine::GameObject& cameraObject, const Vec3& point) {
    const engine::Camera* camera = cameraObject.GetComponentInChildren<engine::Camera>();
    if (!camera) return false;
    const engine::Vec4 clip = camera->ProjectionMatrix(16.0f / 9.0f) * camera->ViewMatrix() * engine::Vec4(point, 1.0f);
    // Dividing by a negative w would mirror the point into the picture: x = 1 with w = -2 gives
    // -0.5, which passes the range test.
    if (clip.w <= 1e-4f) return false;  // behind the camera
    const float x = clip.x / clip.w, y = clip.y / clip.w;
    return std::abs(x) <= 1.0f && std::abs(y) <= 1.0f && clip.z / clip.w <= 1.0f;
}

void GuideArrow::Show(bool on) {
    pointing_ = on;
    if (engine::GameObject* drawn = look.Get(); drawn && drawn->activeSelf() != on) drawn->SetActive(on);
}

void GuideArrow::LateUpdate() {
    engine::GameObject* followed = tracked.Get();
    engine::GameObject* cameraObject = viewCamera.Get();
    if (!hasTarget_ || !followed || !followed->activeInHierarchy()) {
        Show(false);
        return;
    }
    const Vec3 from = followed->transform().position();
    Vec3 way = target_ - from;
    way.y = 0;
    const float distance = glm::length(way);
    // Without a camera this is false, so the arrow keeps pointing.
    const bool seen = cameraObject && glm::length(target_ - cameraObject->transform().position()) <= seenWithin &&
                      InView(*cameraObject, target_);
    // Right above or below the target there is no level direction, and the division below would
    // blow up.
    if (distance < 1e-3f || seen) {
        Show(false);
        return;
    }
    way /= distance;
    transform().SetPosition(from + Vec3(0, height, 0) + way * ahead);
    transform().SetEulerAngles({0.0f, glm::degrees(std::atan2(way.x, way.z)), 0.0f});
    Show(true);
}

}  // namespace minimap
