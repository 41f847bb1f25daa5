#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/NamedEnum.h"

namespace game {

// When the free-look rig follows its target.
enum class FreeLookUpdate : int { FixedUpdate = 0, LateUpdate = 1, ManualUpdate = 2 };

inline constexpr std::array<engine::EnumName<FreeLookUpdate>, 3> kFreeLookUpdateNames{{
    {FreeLookUpdate::FixedUpdate, "FixedUpdate"},
    {FreeLookUpdate::LateUpdate, "LateUpdate"},
    {FreeLookUpdate::ManualUpdate, "ManualUpdate"},
}};

}  // namespace game

template <>
struct engine::FieldCodec<game::FreeLookUpdate> {
    static Json Encode(game::FreeLookUpdate v) {
        return NamedEnumCodec<game::FreeLookUpdate>::Encode(v, game::kFreeLookUpdateNames);
    }
    static void Decode(game::FreeLookUpdate& v, const Json& j, LoadContext& ctx) {
        NamedEnumCodec<game::FreeLookUpdate>::Decode(v, j, ctx, game::kFreeLookUpdateNames);
    }
};

namespace game {

// The garage's free-look camera rig: the rig object turns in yaw, the camera's parent (the
// pivot) in tilt, both from the virtual axes "Mouse X" and "Mouse Y". The customisation menus
// leave one-shot requests in the game flags that snap the view to their viewpoint on the next
// update. The rig can also follow a target (the object tagged "Player" when auto-targeting).
class FreeLookCam : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    bool autoTargetPlayer = true;
    FreeLookUpdate updateType = FreeLookUpdate::FixedUpdate;
    float moveSpeed = 1.0f;
    float turnSpeed = 1.5f;
    float turnSmoothing = 0.0f;
    float tiltMax = 75.0f;
    float tiltMin = 45.0f;
    bool verticalAutoReturn = false;
    float lookAngle = 0.0f;
    float tiltAngle = 0.0f;

    static void Describe(engine::TypeBuilder<FreeLookCam>& t);

    // Takes the camera among the children and its parent as the pivot, and the start rotations.
    void Awake() override;
    // Finds the target when auto-targeting.
    void Start() override;
    // Turns the rig and the pivot.
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    // Follows the target now, for the explicit update mode.
    void ManualUpdate();

    // The pivot's world Euler angles taken at creation.
    engine::Vec3 pivotEulers() const { return pivotEulers_; }
    // The pivot (the camera's parent), or nullptr.
    engine::GameObject* pivot() const { return pivot_.Get(); }

private:
    void FollowTarget(float deltaTime);
    void HandleRotationMovement();

    engine::Ref<engine::GameObject> pivot_;
    engine::Vec3 pivotEulers_{0, 0, 0};
    engine::Quat pivotTargetRot_{1, 0, 0, 0};
    engine::Quat transformTargetRot_{1, 0, 0, 0};
};

}  // namespace game
