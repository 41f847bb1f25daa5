#pragma once

#include <vector>

#include "engine/core/Array.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class GameObject;
}

namespace vehicle {

// Turns the drawn wheels of a vehicle whose model has other wheels than the four its
// CarController hangs on springs (the car carrier's six), or that no controller drives at all
// (a traffic car its lane moves). The wheels stay where they are authored and only turn in
// place: each `steered` wheel (left, right, left, ...) steers and spins as the controller's front
// wheel on its side does, each `rolling` wheel spins as the rear wheel on its side does, the
// same turns the controller gives its own wheel visuals. Without a running controller on its
// object every wheel spins by the distance the object moves along its forward axis over `radius`.
class WheelVisuals : public engine::Component {
public:
    engine::Array<engine::Ref<engine::GameObject>> steered;  // authored
    engine::Array<engine::Ref<engine::GameObject>> rolling;  // authored
    float radius = 0.5f;                                     // metres, the drawn wheels' radius

    static void Describe(engine::TypeBuilder<WheelVisuals>& t);

    void Awake() override;
    void LateUpdate() override;

    // Radians the wheels have spun by the distance rolled, while no controller drives them.
    float rolledAngle() const { return rolledAngle_; }

private:
    struct Turn {
        float steering = 0;  // radians about the vehicle's up axis, positive to the right
        float spin = 0;      // radians about the wheel's axle, positive rolling forward
    };
    void Remember();
    bool FromController(Turn (&sides)[4]) const;
    void Roll();
    static void Apply(engine::GameObject& wheel, const engine::Quat& authored, const Turn& turn);

    std::vector<engine::Quat> steeredRest_, rollingRest_;  // authored local rotations
    bool remembered_ = false;
    bool rolling_ = false;  // the object's last position is known
    engine::Vec3 lastPosition_{0, 0, 0};
    float rolledAngle_ = 0;
};

}  // namespace vehicle
