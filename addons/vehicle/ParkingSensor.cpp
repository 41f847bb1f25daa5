/*
 * Measures the gaps ahead of and behind the driven vehicle and turns the nearer one into a tone
 * and a label. Each frame Update picks the vehicle, builds the extents of its solid boxes, casts
 * rays at both ends, and stores side, distance, band and beep interval; Sound and Show then work
 * from those stored results. With no vehicle, no body, too much speed or no solid box, SwitchOff
 * puts the same state back to silent instead. A negative gap means that nothing was met.
 */
#include "addons/vehicle/ParkingSensor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "addons/vehicle/CarController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"

namespace vehicle {
namespace {

// Rays start this far inside the bumper, so an obstacle already touching it is still met.
constexpr float kInset = 0.25f;
// Hit surfaces facing up more than this are ground, ramps or kerb tops, not obstacles.
constexpr float kGroundNormalY = 0.7f;
// How far below the roof line the ground under a bumper is looked for, and how high above it
// the low rays run (under any kerb's top).
constexpr float kGroundSearch = 4.0f;
constexpr float kKerbRayHeight = 0.07f;
// The lower edges of the bands 1 to 3 (band 4 is under steadyBelow).
constexpr std::array<float, 3> kBandEdges{1.0f, 0.6f, 0.3f};

}  // namespace

void ParkingSensor::Describe(engine::TypeBuilder<ParkingSensor>& t) {
    t.field("beepClip", &ParkingSensor::beepClip)
        .field("activeBelow", &ParkingSensor::activeBelow)
        .field("range", &ParkingSensor::range)
        .field("steadyBelow", &ParkingSensor::steadyBelow)
        .field("slowestInterval", &ParkingSensor::slowestInterval)
        .field("fastestInterval", &ParkingSensor::fastestInterval)
        .field("beepVolume", &ParkingSensor::beepVolume)
        .readonly("side", &ParkingSensor::side)
        .readonly("distance", &ParkingSensor::distance)
        .readonly("band", &ParkingSensor::band)
        .readonly("beepInterval", &ParkingSensor::beepInterval);
}

int ParkingSensor::BandFor(float gap) const {
    if (!(gap >= 0) || gap >= range) return 0;
    // Tested before the fixed edges, so a larger steadyBelow widens band 4 at their expense. With
    // the defaults 1.2 m gives 1, 0.8 m gives 2, 0.45 m gives 3 and 0.2 m gives 4.
    if (gap < steadyBelow) return 4;
    if (gap >= kBandEdges[0]) return 1;
    return gap >= kBandEdges[1] ? 2 : 3;
}

float ParkingSensor::IntervalFor(float gap) const {
    if (!(gap >= 0) || gap >= range) return -1;
    if (gap < steadyBelow) return 0;
    // At the default fields a gap of 0.9 m is a share of 0.6 / 1.2 = 0.5, giving 0.12 + 0.58 * 0.5
    // = 0.41 s.
    const float share = (gap - steadyBelow) / std::max(range - steadyBelow, 0.01f);
    return fastestInterval + (slowestInterval - fastestInterval) * share;
}

CarController* ParkingSensor::DrivenVehicle() {
    // The scene is searched again only when the version of the active set changes. driveInput is
    // read on each call, so handing the controls to another car needs no new search.
    if (vehiclesVersion_ != CarController::ActiveSetVersion()) {
        vehicles_.clear();
        for (CarController* car : engine::FindObjectsOfType<CarController>()) vehicles_.emplace_back(car);
        vehiclesVersion_ = CarController::ActiveSetVersion();
    }
    for (const engine::Ref<CarController>& kept : vehicles_) {
        CarController* car = kept.Get();
        if (car && car->driveInput) return car;
    }
    return nullptr;
}

float ParkingSensor::Measure(const CarController& car, const Bumpers& bumpers, float sign) const {
    const engine::Transform& frame = car.transform();
    const engine::Vec3 forward = frame.forward() * sign;
    const engine::Rigidbody* body = car.GetComponent<engine::Rigidbody>();
    const float bumper = sign > 0 ? bumpers.front : bumpers.rear;
    float nearest = -1;
    // Low rays skim the ground under the bumper to find kerbs; high ones meet walls, cars, props.
    float ground = bumpers.bottom;
    engine::PhysicsWorld::RayHit below;
    const engine::Vec3 above = frame.TransformPoint({0, bumpers.top, bumper});
    if (engine::PhysicsWorld::Get().CastRay(above, above - frame.up() * kGroundSearch, body, &below)) {
        ground = frame.InverseTransformPoint(below.point).y;
    }
    // With bottom at 0.2, top at 1.4 and ground at 0, the rays run at 0.07 and 0.2 + 0.45 * 1.2 =
    // 0.74 in the vehicle's space.
    const std::array<float, 2> heights{ground + kKerbRayHeight, bumpers.bottom + 0.45f * (bumpers.top - bumpers.bottom)};
    for (float across : {-0.8f, 0.0f, 0.8f}) {
        for (float height : heights) {
            const engine::Vec3 local{across * bumpers.halfWidth, height, bumper - sign * kInset};
            const engine::Vec3 from = frame.TransformPoint(local);
            const engine::Vec3 to = from + forward * (range + kInset);
            engine::PhysicsWorld::RayHit hit;
            if (!engine::PhysicsWorld::Get().CastRay(from, to, body, &hit)) continue;
            if (hit.normal.y > kGroundNormalY) continue;
            // The ray starts inside the bumper, so the inset comes off again: a hit at 1.05 m is a
            // gap of 0.8 m. An obstacle met within the inset counts as a gap of 0.
            const float gap = std::max(0.0f, hit.distance - kInset);
            if (nearest < 0 || gap < nearest) nearest = gap;
        }
    }
    return nearest;
}

void ParkingSensor::Update() {
    CarController* car = DrivenVehicle();
    const engine::Rigidbody* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
    if (!car || !body || glm::length(body->velocity()) > activeBelow) {
        SwitchOff();
        return;
    }
    // The bumpers are the ends of the vehicle's solid box colliders, in its own space.
    Bumpers bumpers;
    // Stays true until a solid corner has been seen. The first corner seeds the extents, because
    // starting from zero would always take in the vehicle's origin.
    bool first = true;
    const engine::Transform& frame = car->transform();
    for (const engine::BoxCollider* box : car->gameObject().GetComponentsInChildren<engine::BoxCollider>()) {
        if (box->isTrigger) continue;
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 offset{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
            const engine::Vec3 local = box->center + box->size * offset;
            const engine::Vec3 p = frame.InverseTransformPoint(box->transform().TransformPoint(local));
            if (first) bumpers = {p.z, p.z, std::abs(p.x), p.y, p.y};
            bumpers.front = std::max(bumpers.front, p.z);
            bumpers.rear = std::min(bumpers.rear, p.z);
            bumpers.halfWidth = std::max(bumpers.halfWidth, std::abs(p.x));
            bumpers.bottom = std::min(bumpers.bottom, p.y);
            bumpers.top = std::max(bumpers.top, p.y);
            first = false;
        }
    }
    if (first) {
        SwitchOff();
        return;
    }
    const float front = Measure(*car, bumpers, 1);
    const float rear = Measure(*car, bumpers, -1);
    // A missing side is -1 and must not win as the smaller number. Front 0.8 with rear -1 gives
    // front; front -1 with rear 0.4 gives rear; a tie goes to front.
    const bool frontNearer = front >= 0 && (rear < 0 || front <= rear);
    distance_ = frontNearer ? front : rear;
    side_ = distance_ < 0 ? "" : (frontNearer ? "front" : "rear");
    band_ = BandFor(distance_);
    beepInterval_ = IntervalFor(distance_);
    Sound(engine::Time::deltaTime());
    Show();
}

void ParkingSensor::Sound(float dt) {
    engine::AudioSource* tone = GetComponent<engine::AudioSource>();
    const bool steady = beepInterval_ == 0;
    if (tone) {
        if (steady && !tone->isPlaying()) {
            tone->loop = true;
            tone->Play();
        } else if (!steady && tone->isPlaying()) {
            tone->Stop();
        }
    }
    // Covers both silence and the steady tone. Zeroing sinceBeep_ makes the next obstacle in
    // beeping range sound at once.
    if (beepInterval_ <= 0) {
        sinceBeep_ = 0;
        return;
    }
    // The first beep sounds as soon as an obstacle comes in range.
    sinceBeep_ = sinceBeep_ <= 0 ? beepInterval_ : sinceBeep_ + dt;
    if (sinceBeep_ < beepInterval_) return;
    // Restarts the count just above zero, since zero itself means that no beep has sounded yet and
    // would trigger one on every frame.
    sinceBeep_ = 1e-6f;
    if (beepClip) engine::AudioSystem::Get().PlayOneShot(beepClip, beepVolume);
}

void ParkingSensor::Show() {
    engine::Text* label = GetComponent<engine::Text>();
    if (!label) return;
    // Indexed by band. Labels 1 to 3 name the outer edge of their band at the default range, so a
    // gap of 0.8 m in band 2 reads 1.0 m.
    static constexpr std::array<const char*, 5> kBands{"", "1.5 m", "1.0 m", "0.6 m", "STOP"};
    std::string shown;
    if (band_ > 0) shown = std::string(side_ == "front" ? "FRONT " : "REAR ") + kBands[static_cast<std::size_t>(band_)];
    label->text = shown;
}

void ParkingSensor::SwitchOff() {
    side_.clear();
    distance_ = -1;
    band_ = 0;
    beepInterval_ = -1;
    sinceBeep_ = 0;
    if (engine::AudioSource* tone = GetComponent<engine::AudioSource>(); tone && tone->isPlaying()) tone->Stop();
    if (engine::Text* label = GetComponent<engine::Text>()) label->text.clear();
}

// Update no longer runs once disabled, so a looping tone and the last label would otherwise
// remain.
void ParkingSensor::OnDisable() { SwitchOff(); }

}  // namespace vehicle
