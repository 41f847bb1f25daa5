#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace minimap {

// The minimap: keeps a top-down map camera above the tracked player and turns the player's
// marker on the map panel. With `rotateWithPlayer` the map turns so the player always points
// up; otherwise north stays up and the marker turns instead. A target (a parking bay) shows
// as `targetIcon` where it lies on the map, held at the panel's edge while it is off the map,
// so its direction still reads.
class MiniMap : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;      // tracked object
    engine::Ref<engine::GameObject> mapCamera;   // the camera drawn into the map panel
    engine::Ref<engine::GameObject> playerIcon;  // the marker on the panel (a UI object)
    float height = 60.0f;                        // camera height above the player
    bool rotateWithPlayer = true;
    engine::Ref<engine::GameObject> targetIcon;  // the target's marker on the panel (a UI object)

    static void Describe(engine::TypeBuilder<MiniMap>& t);

    // Tracks another player's object from now on.
    void SetPlayer(engine::Transform& playerTransform);
    // Returns the tracked object, or nullptr when none is set or it is gone.
    engine::GameObject* Player() const { return player.Get(); }

    // Marks `target` on the map from now on; ClearTarget hides the marker.
    void SetTarget(const engine::Vec3& target);
    void ClearTarget();
    bool hasTarget() const { return hasTarget_; }

    void LateUpdate() override;

private:
    void PlaceTargetIcon(const engine::Vec3& position, float yaw);

    engine::Vec3 target_{0, 0, 0};
    bool hasTarget_ = false;
};

}  // namespace minimap
