#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class PhysicsWorld;
class Rigidbody;
}

namespace traffic {

// Drives its object (a traffic vehicle with a kinematic body) round a closed loop of world
// waypoints at a cruise speed, facing the way it goes. Every frame it looks ahead along its
// path from its front bumper, at half its height, as far as it needs to stop plus `gap`: when
// something solid is there (another vehicle, the player's car, a wall; never a trigger, never
// itself, never the ground: the look follows the loop up and down its slopes, and scenery met
// face up or face down counts as road) it slows so that it keeps `gap` metres to it, stops
// when it must, and pulls away again once the way is clear. It moves the object in the
// animation phase (LateUpdate), as a clip would, so its body follows the transform at the next
// physics step and still meets the cars it touches. A loop of fewer than two waypoints is
// refused with one error line and the object stays where it is.
class TrafficDriver : public engine::Component {
public:
    std::vector<engine::Vec3> waypoints;  // the loop, world positions; the last joins the first
    float speed = 8.0f;                   // cruise speed, m/s
    float braking = 6.0f;                 // deceleration, m/s^2 (pulling away takes half of it)
    float gap = 4.0f;                     // metres kept to what is ahead when stopped
    float phase = 0.0f;                   // where it starts, as a fraction of the loop

    static void Describe(engine::TypeBuilder<TrafficDriver>& t);

    void Awake() override;
    void LateUpdate() override;

    // The speed it drives at now, m/s.
    float currentSpeed() const { return speed_; }
    // How far along the loop it is, metres from the first waypoint.
    float distanceAlong() const { return along_; }
    // The loop's length in metres (0 when the loop was refused).
    float loopLength() const { return length_; }
    // Metres from the front bumper to what it saw ahead at its last look, or -1 when clear.
    float clearance() const { return clearance_; }
    // True when it has a usable loop and drives it.
    bool driving() const { return ready_; }

    // Where the loop is `distance` metres past its first waypoint (wrapped round the loop).
    engine::Vec3 PointAt(float distance) const;

private:
    bool BuildLoop();
    // `distance` brought into [0, loop length).
    float Wrapped(float distance) const;
    // The piece (from waypoint i to i + 1) holding a wrapped distance, and where that piece ends.
    std::size_t PieceAt(float wrapped) const;
    float PieceEnd(std::size_t piece) const;
    void MeasureBody();
    void Place();
    // Metres to what it sees within `reach` ahead of its front bumper along the loop, or -1.
    float LookAhead(float reach);
    // The fraction of the way from `from` to `to` where something stands in it, or -1.
    float LookAlong(engine::PhysicsWorld& physics, const engine::Rigidbody* self, engine::Vec3 from, engine::Vec3 to) const;

    std::vector<float> start_;   // loop distance at each waypoint
    float length_ = 0;
    float along_ = 0;
    float speed_ = 0;
    float clearance_ = -1;
    float halfLength_ = 2.0f;    // from the object's origin to its front bumper
    float eyeHeight_ = 0.7f;     // half the body's height above the object's origin
    bool ready_ = false;
};

}  // namespace traffic
