#include "addons/minimap/MiniMap.h"

#include <cmath>

namespace minimap {

void MiniMap::Describe(engine::TypeBuilder<MiniMap>& t) {
    t.field("player", &MiniMap::player)
        .field("mapCamera", &MiniMap::mapCamera)
        .field("playerIcon", &MiniMap::playerIcon)
        .field("height", &MiniMap::height)
        .field("rotateWithPlayer", &MiniMap::rotateWithPlayer);
}

void MiniMap::SetPlayer(engine::Transform& playerTransform) {
    player = engine::Ref<engine::GameObject>(&playerTransform.gameObject());
}

void MiniMap::LateUpdate() {
    engine::GameObject* tracked = player.Get();
    if (!tracked) return;
    const engine::Vec3 position = tracked->transform().position();
    const engine::Vec3 forward = tracked->transform().forward();
    const float yaw = std::abs(forward.x) + std::abs(forward.z) > 1e-5f ? glm::degrees(std::atan2(forward.x, forward.z)) : 0.0f;
    if (engine::GameObject* camera = mapCamera.Get()) {
        camera->transform().SetPosition(position + engine::Vec3(0, height, 0));
        // Looking straight down; the top of the picture is the player's heading or north.
        camera->transform().SetEulerAngles({90.0f, rotateWithPlayer ? yaw : 0.0f, 0.0f});
    }
    if (engine::GameObject* icon = playerIcon.Get()) {
        icon->transform().SetLocalEulerAngles({0.0f, 0.0f, rotateWithPlayer ? 0.0f : -yaw});
    }
}

}  // namespace minimap
