#include "addons/vehicle/CarCameraRig.h"

#include <cmath>
#include <vector>

#include "addons/vehicle/CarController.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace vehicle {

using engine::Quat;
using engine::Vec3;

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
        .field("distanceScale", &CarCameraRig::distanceScale)
        .method("NextView", &CarCameraRig::NextView);
}

void CarCameraRig::NextView() {
    view = ((view % kViewCount) + kViewCount + 1) % kViewCount;
}

engine::GameObject* CarCameraRig::Followed() const {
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

void CarCameraRig::Snap() {
    engine::GameObject* followed = Followed();
    if (!followed) return;
    const Vec3 forward = followed->transform().forward();
    yaw_ = glm::degrees(std::atan2(forward.x, forward.z));
    Vec3 position;
    Quat rotation;
    Desired(*followed, position, rotation);
    transform().SetPosition(position);
    transform().SetRotation(rotation);
    lastFollowed_ = engine::Ref<engine::GameObject>(followed);
    lastView_ = view;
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
    if (dt <= 0) return;
    const Vec3 forward = followed->transform().forward();
    if (std::abs(forward.x) + std::abs(forward.z) > 1e-4f) {
        const float heading = glm::degrees(std::atan2(forward.x, forward.z));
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
    const float blend = 1.0f - std::exp(-followSpeed * dt);
    const Vec3 now = transform().position();
    transform().SetPosition(now + (position - now) * blend);
    // Face the car from where the camera is now, so it never loses sight of it.
    const Vec3 look = followed->transform().position() + Vec3(0, DistancesFor(*followed).lookHeight, 0) -
                      transform().position();
    if (glm::length(look) > 1e-4f) transform().SetRotation(glm::quatLookAtLH(glm::normalize(look), Vec3(0, 1, 0)));
}

}  // namespace vehicle
