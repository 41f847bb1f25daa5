/*
 * Places a chase or bonnet camera once per frame in LateUpdate. Followed picks the object,
 * DistancesFor picks the rig whose numbers apply, and Desired turns these and the smoothed heading
 * yaw_ into a wanted place. For the chase views that place is eased in free_, Room measures how
 * far out it may stand, and Place writes the transform. Snap fills yaw_, free_ and room_ without
 * easing; LateUpdate calls it whenever the followed object or the view has changed, so easing
 * starts from values that belong to the current pair.
 */
#include "addons/vehicle/CarCameraRig.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "addons/vehicle/CarController.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vehicle {

using engine::Quat;
using engine::Vec3;

namespace {
constexpr float kNearest = 1.0f;  // metres from the pivot the camera comes in to at most
}  // namespace

void CarCameraRig::Describe(engine::TypeBuilder<CarCameraRig>& t) {
    t.field("target", &CarCameraRig::target)
        .field("view", &CarCameraRig::view)
        .field("behindDistance", &CarCameraRig::behindDistance)
        .field("behindHeight", &CarCameraRig::behindHeight)
        .field("highDistance", &CarCameraRig::highDistance)
        .field("highHeight", &CarCameraRig::highHeight)
        .field("bonnetOffset", &CarCameraRig::bonnetOffset)
        .field("lookHeight", &CarCameraRig::lookHeight)
        .field("followSpeed", &CarCameraRig::followSpeed)
        .field("turnSpeed", &CarCameraRig::turnSpeed)
        .field("clearance", &CarCameraRig::clearance)
        .field("distanceScale", &CarCameraRig::distanceScale)
        .method("NextView", &CarCameraRig::NextView);
}

void CarCameraRig::NextView() {
    // The remainder of a negative int is negative in C++, so kViewCount is added before the second
    // remainder: view -1 gives 0, view 2 gives 0 and view 7 gives 2.
    view = ((view % kViewCount) + kViewCount + 1) % kViewCount;
}

engine::GameObject* CarCameraRig::Followed() const {
    // carsVersion_ starts at the largest value, so the first call fills the list; later calls
    // search the scene only after a controller was switched on or off.
    if (carsVersion_ != CarController::ActiveSetVersion()) {
        cars_.clear();
        for (CarController* car : engine::FindObjectsOfType<CarController>()) cars_.emplace_back(car);
        carsVersion_ = CarController::ActiveSetVersion();
    }
    // The driven car, else the authored target, else the first active car.
    CarController* first = nullptr;
    for (const engine::Ref<CarController>& kept : cars_) {
        CarController* car = kept.Get();
        if (!car) continue;
        // A driven car ends the search at once, so with several driven cars the first in the list
        // wins.
        if (car->driveInput) return &car->gameObject();
        if (!first) first = car;
    }
    engine::GameObject* authored = target.Get();
    if (authored && authored->activeInHierarchy()) return authored;
    return first ? &first->gameObject() : nullptr;
}

const CarCameraRig& CarCameraRig::DistancesFor(const engine::GameObject& followed) const {
    for (const CarCameraRig* own : followed.GetComponents<CarCameraRig>()) {
        if (own != this && !own->enabled()) return *own;
    }
    return *this;
}

// The chase views use yaw_ instead of the car's rotation, so pitch and roll do not swing the
// camera. With yaw_ 0, distance 6 and height 2.2 the place is the car's position plus (0, 2.2,
// -6). The distances come from the vehicle's rig, but distanceScale is read from this one.
void CarCameraRig::Desired(const engine::GameObject& followed, Vec3& position, Quat& rotation) const {
    const engine::Transform& car = followed.transform();
    const Vec3 carPosition = car.position();
    const CarCameraRig& own = DistancesFor(followed);
    if (view == 2) {
        position = car.TransformPoint(own.bonnetOffset);
        rotation = car.rotation();
        return;
    }
    const bool high = view == 1;
    const float distance = (high ? own.highDistance : own.behindDistance) * distanceScale;
    const float height = high ? own.highHeight : own.behindHeight;
    const float yaw = glm::radians(yaw_);
    const Vec3 heading(std::sin(yaw), 0, std::cos(yaw));
    position = carPosition - heading * distance + Vec3(0, height, 0);
    const Vec3 look = carPosition + Vec3(0, own.lookHeight, 0) - position;
    rotation = glm::length(look) > 1e-4f ? glm::quatLookAtLH(glm::normalize(look), Vec3(0, 1, 0)) : Quat(1, 0, 0, 0);
}

Vec3 CarCameraRig::Pivot(const engine::GameObject& followed) const {
    return followed.transform().position() + Vec3(0, DistancesFor(followed).lookHeight, 0);
}

float CarCameraRig::Room(const engine::GameObject& followed, Vec3 pivot, Vec3 place) const {
    const float length = glm::length(place - pivot);
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    // Written as a negated comparison so that a NaN clearance also skips the sweep.
    if (!physics || length < 1e-4f || !(clearance > 0)) return length;
    engine::PhysicsWorld::RayHit hit;
    // The followed vehicle itself never blocks the view of it.
    if (!physics->SphereCast(pivot, place, clearance, followed.GetComponent<engine::Rigidbody>(), &hit)) return length;
    // Never into the vehicle itself: a pivot that starts inside scenery meets it at once.
    return std::min(std::max(hit.distance, kNearest), length);
}

// Needs room_ set beforehand. With room_ 3 and a place 6 metres out, the offset is halved and the
// direction from the pivot stays the same.
void CarCameraRig::Place(const engine::GameObject& followed, Vec3 place) {
    const Vec3 pivot = Pivot(followed);
    const Vec3 out = place - pivot;
    const float length = glm::length(out);
    const Vec3 position = length > room_ && length > 1e-4f ? pivot + out * (room_ / length) : place;
    transform().SetPosition(position);
    // Face the car from where the camera is, so it never loses sight of it.
    const Vec3 look = pivot - position;
    if (glm::length(look) > 1e-4f) transform().SetRotation(glm::quatLookAtLH(glm::normalize(look), Vec3(0, 1, 0)));
}

void CarCameraRig::Snap() {
    engine::GameObject* followed = Followed();
    if (!followed) return;
    const Vec3 forward = followed->transform().forward();
    // The heading is measured from +Z towards +X, so a forward of (1, 0, 0) gives 90 degrees,
    // matching the sine and cosine in Desired.
    yaw_ = glm::degrees(std::atan2(forward.x, forward.z));
    Vec3 position;
    Quat rotation;
    Desired(*followed, position, rotation);
    transform().SetPosition(position);
    transform().SetRotation(rotation);
    lastFollowed_ = engine::Ref<engine::GameObject>(followed);
    lastView_ = view;
    free_ = position;
    // The bonnet view needs no room_; leaving it changes the view, which snaps again and sets
    // room_ then.
    if (view == 2) return;
    room_ = Room(*followed, Pivot(*followed), position);
    Place(*followed, position);
}

void CarCameraRig::LateUpdate() {
    if (view < 0 || view >= kViewCount) view = 0;
    engine::GameObject* followed = Followed();
    if (!followed) return;
    if (lastFollowed_.Get() != followed || lastView_ != view) {
        Snap();
        return;
    }
    const float dt = engine::Time::deltaTime();
    // With no time passed the camera stays as it is, though a changed target or view has already
    // snapped above.
    if (dt <= 0) return;
    const Vec3 forward = followed->transform().forward();
    // A car pointing almost straight up or down has no usable heading, so the last yaw_ is kept.
    if (std::abs(forward.x) + std::abs(forward.z) > 1e-4f) {
        const float heading = glm::degrees(std::atan2(forward.x, forward.z));
        // Takes the short way round: from yaw_ -170 to heading 170 the difference of 340 becomes a
        // turn of -20.
        float turn = std::remainder(heading - yaw_, 360.0f);
        yaw_ += turn * (1.0f - std::exp(-turnSpeed * dt));
    }
    Vec3 position;
    Quat rotation;
    Desired(*followed, position, rotation);
    if (view == 2) {
        transform().SetPosition(position);
        transform().SetRotation(rotation);
        return;
    }
    // The exponential makes two half steps close the same share of the gap as one whole step. At
    // followSpeed 6 and 1/60 s the blend is about 0.095.
    const float blend = 1.0f - std::exp(-followSpeed * dt);
    free_ += (position - free_) * blend;
    // Something in the way pulls the camera in at once; it eases back out as it follows.
    const float room = Room(*followed, Pivot(*followed), free_);
    // With room_ at 6 and a new room of 3, room_ drops to 3 at once; the other way round, that
    // blend of 0.095 brings it only to about 3.29.
    room_ = room < room_ ? room : room_ + (room - room_) * blend;
    Place(*followed, free_);
}

}  // namespace vehicle
