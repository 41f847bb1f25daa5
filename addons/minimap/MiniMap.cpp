/*
 * Each LateUpdate reads the player's position and heading once and uses them for the map camera,
 * the player's marker and the target's marker, so the three agree within a frame. rotateWithPlayer
 * decides whether the heading turns the camera or the player's marker. SetTarget only stores the
 * point; the marker is placed and shown in the next LateUpdate that has a player.
 */
#include "addons/minimap/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace minimap {

void MiniMap::Describe(engine::TypeBuilder<MiniMap>& t) {
    t.field("player", &MiniMap::player)
        .field("mapCamera", &MiniMap::mapCamera)
        .field("playerIcon", &MiniMap::playerIcon)
        .field("height", &MiniMap::height)
        .field("rotateWithPlayer", &MiniMap::rotateWithPlayer)
        .field("targetIcon", &MiniMap::targetIcon);
}

void MiniMap::SetTarget(const engine::Vec3& target) {
    target_ = target;
    hasTarget_ = true;
}

void MiniMap::ClearTarget() {
    hasTarget_ = false;
    // LateUpdate leaves the marker alone once hasTarget_ is false, so it has to be hidden here.
    if (engine::GameObject* icon = targetIcon.Get(); icon && icon->activeSelf()) icon->SetActive(false);
}

void MiniMap::PlaceTargetIcon(const engine::Vec3& position, float yaw) {
    engine::GameObject* icon = targetIcon.Get();
    engine::GameObject* camera = mapCamera.Get();
    auto* panel = gameObject().GetComponent<engine::RectTransform>();
    const engine::Camera* lens = camera ? camera->GetComponent<engine::Camera>() : nullptr;
    if (!icon || !panel || !lens || lens->orthographicSize <= 0) return;
    // Metres from the player, turned as the map is, then map units: the panel's half height
    // shows the camera's orthographic half height.
    const engine::Vec3 offset = target_ - position;
    // With the player heading along +x (yaw 90) and the target at offset (10, 0, 0), right comes
    // to 0 and up to 10: straight ahead is up on the map.
    const float turn = glm::radians(rotateWithPlayer ? yaw : 0.0f);
    const float right = offset.x * std::cos(turn) - offset.z * std::sin(turn);
    const float up = offset.x * std::sin(turn) + offset.z * std::cos(turn);
    const engine::Vec2 half = panel->sizeDelta * 0.5f;
    engine::Vec2 at(right, up);
    // One scale serves both axes, which keeps the direction true: a half height of 100 over an
    // orthographic size of 50 gives 2 units per metre.
    at *= half.y / lens->orthographicSize;
    // Off the map: at the edge, in its direction.
    const float over = std::max(std::abs(at.x) / half.x, std::abs(at.y) / half.y);
    // Dividing both parts by the larger overshoot keeps the direction: with halves of 100, (200,
    // 50) becomes (100, 25).
    if (over > 1.0f) at /= over;
    if (auto* rect = icon->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(at);
    if (!icon->activeSelf()) icon->SetActive(true);
}

void MiniMap::SetPlayer(engine::Transform& playerTransform) {
    player = engine::Ref<engine::GameObject>(&playerTransform.gameObject());
}

void MiniMap::LateUpdate() {
    engine::GameObject* tracked = player.Get();
    if (!tracked) return;
    const engine::Vec3 position = tracked->transform().position();
    const engine::Vec3 forward = tracked->transform().forward();
    // A player facing straight up or down has no heading on the ground, so yaw falls back to 0.
    const float yaw = std::abs(forward.x) + std::abs(forward.z) > 1e-5f ? glm::degrees(std::atan2(forward.x, forward.z)) : 0.0f;
    if (engine::GameObject* camera = mapCamera.Get()) {
        camera->transform().SetPosition(position + engine::Vec3(0, height, 0));
        // Looking straight down; the top of the picture is the player's heading or north.
        camera->transform().SetEulerAngles({90.0f, rotateWithPlayer ? yaw : 0.0f, 0.0f});
    }
    if (engine::GameObject* icon = playerIcon.Get()) {
        icon->transform().SetLocalEulerAngles({0.0f, 0.0f, rotateWithPlayer ? 0.0f : -yaw});
    }
    if (hasTarget_) PlaceTargetIcon(position, yaw);
}

}  // namespace minimap
