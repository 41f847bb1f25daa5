#include "addons/vehicle/WheelVisuals.h"

#include <cmath>

#include "addons/vehicle/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastVehicle.h"

namespace vehicle {
namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kTurn = 2.0f * glm::pi<float>();

std::vector<Quat> RestRotations(const engine::Array<engine::Ref<engine::GameObject>>& wheels) {
    std::vector<Quat> rest;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const engine::GameObject* wheel = wheels[static_cast<long long>(i)].Get();
        rest.push_back(wheel ? wheel->transform().localRotation() : Quat{1, 0, 0, 0});
    }
    return rest;
}

}  // namespace

void WheelVisuals::Describe(engine::TypeBuilder<WheelVisuals>& t) {
    t.field("steered", &WheelVisuals::steered).field("rolling", &WheelVisuals::rolling).field("radius", &WheelVisuals::radius);
}

void WheelVisuals::Awake() { Remember(); }

void WheelVisuals::Remember() {
    steeredRest_ = RestRotations(steered);
    rollingRest_ = RestRotations(rolling);
    remembered_ = true;
}

// The turns of the controller's four wheels (front left, front right, rear left, rear right), as
// its raycast vehicle last stepped them; false while no controller runs one on this object.
bool WheelVisuals::FromController(Turn (&sides)[4]) const {
    const CarController* car = GetComponent<CarController>();
    const engine::RaycastVehicle* vehicle = car && car->enabled() ? car->vehicle() : nullptr;
    if (!vehicle || !vehicle->built() || vehicle->wheelCount() < 4) return false;
    for (int i = 0; i < 4; ++i) {
        const engine::WheelContact wheel = vehicle->wheel(i);
        sides[i] = {wheel.steering, std::remainder(wheel.rotation, kTurn)};
    }
    return true;
}

// Spins by the distance moved along the forward axis since the last frame (backwards unwinds).
void WheelVisuals::Roll() {
    const Vec3 position = transform().position();
    if (rolling_ && radius > 0) {
        const float along = glm::dot(position - lastPosition_, transform().forward());
        if (std::isfinite(along)) rolledAngle_ = std::remainder(rolledAngle_ + along / radius, kTurn);
    }
    lastPosition_ = position;
    rolling_ = true;
}

void WheelVisuals::Apply(engine::GameObject& wheel, const Quat& authored, const Turn& turn) {
    const Quat steer = glm::angleAxis(turn.steering, Vec3(0, 1, 0));
    const Quat spin = glm::angleAxis(turn.spin, Vec3(1, 0, 0));
    wheel.transform().SetLocalRotation(steer * spin * authored);
}

void WheelVisuals::LateUpdate() {
    if (!remembered_) Remember();
    Turn sides[4];
    if (FromController(sides)) {
        // Should the controller stop, the wheels roll on from where it left them.
        rolling_ = false;
        rolledAngle_ = sides[2].spin;
    } else {
        Roll();
        for (Turn& side : sides) side = {0, rolledAngle_};
    }
    for (std::size_t i = 0; i < steered.size() && i < steeredRest_.size(); ++i) {
        if (engine::GameObject* wheel = steered[static_cast<long long>(i)].Get()) {
            Apply(*wheel, steeredRest_[i], sides[i % 2]);
        }
    }
    for (std::size_t i = 0; i < rolling.size() && i < rollingRest_.size(); ++i) {
        if (engine::GameObject* wheel = rolling[static_cast<long long>(i)].Get()) {
            Apply(*wheel, rollingRest_[i], sides[2 + i % 2]);
        }
    }
}

}  // namespace vehicle
