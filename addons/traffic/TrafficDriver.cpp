#include "addons/traffic/TrafficDriver.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace traffic {
namespace {

// Below this a fraction of a metre counts as nothing (zero-length pieces of a loop).
constexpr float kTiny = 1e-4f;
// Extra metres looked ahead beyond the stopping distance and the gap, so the look still reaches
// past what the next frame's step covers.
constexpr float kLookMargin = 0.5f;
// Used when the object has no solid box to measure: about a small car.
constexpr float kDefaultHalfLength = 2.0f;
constexpr float kDefaultEyeHeight = 0.7f;
// A surface whose normal is steeper than this (|y| above it) is a floor or a ceiling: about 45
// degrees, well past any road's slope.
constexpr float kFloorNormal = 0.7f;
// How many floors and ceilings one piece of the look passes through before it gives up, and
// how far past each it goes on.
constexpr int kSurfacesPassed = 4;
constexpr float kStepPast = 0.01f;
// Waypoints ahead that stray less than this from a straight line are looked along with one ray.
constexpr float kStraightEnough = 0.15f;

bool Finite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A value from the scene that must be a finite number of at least `least`.
float AtLeast(float value, float least) { return std::isfinite(value) ? std::max(value, least) : least; }

}  // namespace

void TrafficDriver::Describe(engine::TypeBuilder<TrafficDriver>& t) {
    t.field("waypoints", &TrafficDriver::waypoints)
        .field("speed", &TrafficDriver::speed)
        .field("braking", &TrafficDriver::braking)
        .field("gap", &TrafficDriver::gap)
        .field("phase", &TrafficDriver::phase)
        .readonly("currentSpeed", &TrafficDriver::currentSpeed)
        .readonly("distanceAlong", &TrafficDriver::distanceAlong);
}

void TrafficDriver::Awake() {
    ready_ = BuildLoop();
    if (!ready_) return;
    MeasureBody();
    const float start = std::isfinite(phase) ? phase - std::floor(phase) : 0.0f;
    along_ = start * length_;
    // It sets off at cruise speed, as the lane's traffic was already moving before we looked.
    speed_ = AtLeast(speed, 0.0f);
    Place();
}

bool TrafficDriver::BuildLoop() {
    const std::string where = "TrafficDriver.Awake on " + gameObject().Path() + ": ";
    if (waypoints.size() < 2) {
        engine::Log::Error(where + "needs at least two waypoints, has " + std::to_string(waypoints.size()) +
                           "; the car stays where it is");
        return false;
    }
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        if (!Finite(waypoints[i])) {
            engine::Log::Error(where + "waypoint " + std::to_string(i) + " is not a finite position; the car stays where it is");
            return false;
        }
    }
    start_.assign(waypoints.size(), 0.0f);
    float walked = 0;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        start_[i] = walked;
        walked += glm::length(waypoints[(i + 1) % waypoints.size()] - waypoints[i]);
    }
    if (!(walked > kTiny)) {
        engine::Log::Error(where + "its waypoints all lie on one spot; the car stays where it is");
        start_.clear();
        return false;
    }
    length_ = walked;
    return true;
}

void TrafficDriver::MeasureBody() {
    // The solid boxes of the vehicle, in its own space: their front face is the bumper the
    // look starts from, and their middle height the height it looks at.
    halfLength_ = kDefaultHalfLength;
    eyeHeight_ = kDefaultEyeHeight;
    engine::Transform& own = transform();
    bool any = false;
    float front = 0, low = 0, high = 0;
    for (engine::BoxCollider* box : gameObject().GetComponentsInChildren<engine::BoxCollider>(false)) {
        if (box->isTrigger) continue;
        engine::Transform& at = box->transform();
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
            const engine::Vec3 local = own.InverseTransformPoint(at.TransformPoint(box->center + box->size * sign));
            if (!any) {
                front = local.z;
                low = high = local.y;
                any = true;
            }
            front = std::max(front, local.z);
            low = std::min(low, local.y);
            high = std::max(high, local.y);
        }
    }
    if (!any) return;
    halfLength_ = std::max(front, 0.1f);
    eyeHeight_ = (low + high) / 2;
}

float TrafficDriver::Wrapped(float distance) const {
    const float d = std::fmod(distance, length_);
    return d < 0 ? d + length_ : d;
}

std::size_t TrafficDriver::PieceAt(float wrapped) const {
    const auto next = std::upper_bound(start_.begin(), start_.end(), wrapped);
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(next - start_.begin() - 1, 0));
}

float TrafficDriver::PieceEnd(std::size_t piece) const {
    return piece + 1 < start_.size() ? start_[piece + 1] : length_;
}

engine::Vec3 TrafficDriver::PointAt(float distance) const {
    if (start_.empty() || !(length_ > 0) || !std::isfinite(distance)) return transform().position();
    const float d = Wrapped(distance);
    const std::size_t piece = PieceAt(d);
    const std::size_t count = waypoints.size();
    const float pieceEnd = PieceEnd(piece);
    const float pieceLength = pieceEnd - start_[piece];
    const float t = pieceLength > kTiny ? std::clamp((d - start_[piece]) / pieceLength, 0.0f, 1.0f) : 0.0f;
    return engine::Lerp(waypoints[piece], waypoints[(piece + 1) % count], t);
}

void TrafficDriver::Place() {
    engine::Transform& own = transform();
    own.SetPosition(PointAt(along_));
    // The heading is the chord between the points under its rear and its front: it turns
    // smoothly through every bend of the loop and is exactly the lane's direction on a straight.
    const float reach = std::max(halfLength_, 0.5f);
    const engine::Vec3 way = PointAt(along_ + reach) - PointAt(along_ - reach);
    if (std::abs(way.x) + std::abs(way.z) > kTiny) {
        own.SetRotation(engine::QuatFromEuler({0.0f, glm::degrees(std::atan2(way.x, way.z)), 0.0f}));
    }
}

float TrafficDriver::LookAlong(engine::PhysicsWorld& physics, const engine::Rigidbody* self, engine::Vec3 from,
                               engine::Vec3 to) const {
    const float length = glm::length(to - from);
    if (!(length > kTiny)) return -1;
    const engine::Vec3 way = (to - from) / length;
    float passed = 0;
    for (int surface = 0; surface < kSurfacesPassed; ++surface) {
        engine::PhysicsWorld::RayHit hit;
        const engine::Vec3 start = from + way * passed;
        if (!physics.CastRay(start, to, self, &hit)) return -1;
        const float at = passed + hit.fraction * (length - passed);
        // Scenery met as a floor or a ceiling is the road it drives on (or the ground it passes
        // under where its loop runs out of sight), not something in its way; nor is scenery the
        // look starts inside of. A wall is in the way, and so is any face of a vehicle.
        const bool scenery = !hit.rigidbody;
        const bool ground = std::abs(hit.normal.y) >= kFloorNormal || !(hit.fraction > 0);
        if (!scenery || !ground) return at / length;
        passed = at + kStepPast;
        if (passed >= length) return -1;
    }
    return -1;
}

float TrafficDriver::LookAhead(float reach) {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!physics) return -1;
    physics->Flush();
    const engine::Rigidbody* self = GetComponent<engine::Rigidbody>();

    // The look follows the loop from the front bumper at half the body's height above the
    // road: through the waypoints within reach, so it bends with the lane and climbs or dips
    // with its slope and the road ahead is never in the way.
    const engine::Vec3 lift{0, eyeHeight_, 0};
    const std::size_t count = waypoints.size();
    float position = along_ + halfLength_;
    struct Mark {
        engine::Vec3 at;
        float looked;  // metres along the loop from the bumper
    };
    std::vector<Mark> marks{{PointAt(position) + lift, 0.0f}};
    float looked = 0;
    for (std::size_t guard = 0; guard < 2 * count + 4 && looked < reach; ++guard) {
        const float d = Wrapped(position);
        const float pieceEnd = PieceEnd(PieceAt(d));
        const float step = std::min(std::max(pieceEnd - d, kTiny), reach - looked);
        looked += step;
        position += step;
        marks.push_back({PointAt(position) + lift, looked});
    }
    // Marks that lie (nearly) on one straight line are looked along with one ray.
    for (std::size_t first = 0; first + 1 < marks.size();) {
        std::size_t last = first + 1;
        while (last + 1 < marks.size()) {
            const engine::Vec3 a = marks[first].at, b = marks[last + 1].at;
            const engine::Vec3 ab = b - a;
            const float span = glm::dot(ab, ab);
            bool straight = span > kTiny;
            for (std::size_t k = first + 1; straight && k <= last; ++k) {
                const float t = std::clamp(glm::dot(marks[k].at - a, ab) / span, 0.0f, 1.0f);
                straight = glm::length(marks[k].at - (a + ab * t)) < kStraightEnough;
            }
            if (!straight) break;
            ++last;
        }
        const float seen = LookAlong(*physics, self, marks[first].at, marks[last].at);
        if (seen >= 0) return marks[first].looked + seen * (marks[last].looked - marks[first].looked);
        first = last;
    }
    return -1;
}

void TrafficDriver::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    if (!ready_ || !(dt > 0)) return;
    const float cruise = AtLeast(speed, 0.0f);
    const float brake = AtLeast(braking, 0.1f);
    const float keep = AtLeast(gap, 0.0f);
    const float pullAway = brake * 0.5f;

    // Far enough to stop from the speed it may reach this frame, and keep the gap.
    const float reachable = std::min(cruise, speed_ + pullAway * dt);
    const float reach = keep + reachable * reachable / (2 * brake) + reachable * dt + kLookMargin;
    clearance_ = LookAhead(reach);

    float allowed = cruise;
    float room = reach + 1.0f;
    if (clearance_ >= 0) {
        room = std::max(clearance_ - keep, 0.0f);
        // The fastest it may go and still stop within the room it has.
        allowed = std::min(cruise, std::sqrt(2 * brake * room));
    }
    // Slowing follows the stopping curve (braking at `braking` on the way to a standstill); a
    // sudden obstacle stops it at once rather than letting it drive into it.
    speed_ = speed_ > allowed ? allowed : std::min(allowed, speed_ + pullAway * dt);
    const float step = std::min(speed_ * dt, room);
    if (step <= 0) return;
    along_ = std::fmod(along_ + step, length_);
    Place();
}

}  // namespace traffic
