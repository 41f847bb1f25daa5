#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace vehicle {

class CarController;

// The driving camera: moves its object (which carries the Camera, or has it as a child) after
// the driven vehicle (the one whose drive-input flag is on), else `target` while it is active,
// else the first active vehicle, so a staged car is followed before its drive input is on.
// Three views: 0 behind, 1 high behind, 2 bonnet; the camera-change control cycles them (the
// C key works that control through the control bindings, so the rig reads no key itself).
// It follows with scaled time, so it stands still while the game is paused.
//
// The behind views keep out of walls and the ground: a ball of `clearance` is swept from the
// point looked at out to the camera's place, and the camera comes in to where it stops (at once
// when something comes between, eased back out once it is gone). Easing follows the time passed,
// not the frame count, so it looks the same at any frame rate; the field of view is never touched.
//
// Follow distances per vehicle: a vehicle may carry a CarCameraRig of its own, switched off.
// While the camera follows that vehicle it takes the distances, heights,
// bonnet offset and look height from it (a long truck wants the camera
// further back than a car); other vehicles get the camera's own.
class CarCameraRig : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // followed when no vehicle is driven
    int view = 0;
    float behindDistance = 6.0f, behindHeight = 2.2f;
    float highDistance = 10.0f, highHeight = 5.0f;
    engine::Vec3 bonnetOffset{0, 1.25f, 0.9f};  // in the vehicle's space
    float lookHeight = 1.0f;      // the point looked at, above the vehicle's origin
    float followSpeed = 6.0f;     // how fast the camera closes on its place, 1/s
    float turnSpeed = 5.0f;       // how fast it swings behind a turning vehicle, 1/s
    float clearance = 0.3f;       // metres the camera keeps from walls and the ground
    float distanceScale = 1.0f;   // the player's setting: stretches or shortens both chase distances

    static constexpr int kViewCount = 3;

    static void Describe(engine::TypeBuilder<CarCameraRig>& t);

    // Moves to the next view (after the last comes the first).
    void NextView();
    // Returns the object followed now, or nullptr.
    engine::GameObject* Followed() const;
    // The switched-off rig on `followed` that carries its follow distances, else this rig.
    const CarCameraRig& DistancesFor(const engine::GameObject& followed) const;
    // Puts the camera in its place at once, without easing.
    void Snap();

    void LateUpdate() override;

private:
    // Where the camera wants to be for the followed object, and where it looks.
    void Desired(const engine::GameObject& followed, engine::Vec3& position, engine::Quat& rotation) const;
    // The point the camera looks at on the followed object.
    engine::Vec3 Pivot(const engine::GameObject& followed) const;
    // How far out from `pivot` towards `place` the camera may stand before a wall or the ground.
    float Room(const engine::GameObject& followed, engine::Vec3 pivot, engine::Vec3 place) const;
    // Puts the camera at `place` pulled in to `room_`, facing the pivot.
    void Place(const engine::GameObject& followed, engine::Vec3 place);

    engine::Ref<engine::GameObject> lastFollowed_;
    // The active controllers in scene order, as of CarController::ActiveSetVersion() = carsVersion_.
    mutable std::vector<engine::Ref<CarController>> cars_;
    mutable std::uint64_t carsVersion_ = std::numeric_limits<std::uint64_t>::max();
    int lastView_ = -1;
    float yaw_ = 0;  // smoothed heading of the followed object, degrees
    engine::Vec3 free_{0, 0, 0};  // where the camera would be with nothing in the way
    float room_ = 0;              // metres out from the pivot it stands at most
};

}  // namespace vehicle
