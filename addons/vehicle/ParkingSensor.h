#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace vehicle {

class CarController;

// Parking sensors of the driven vehicle, shown on a HUD object. While the vehicle (the first
// active CarController with its drive-input flag on) moves slower than `activeBelow`, rays from
// its front and rear bumpers (left, middle and right, low for kerbs and at bumper height)
// measure the gap to the nearest solid obstacle; ground-like surfaces and triggers do not count.
// Within `range` a beep (`beepClip`, a one-shot) repeats the faster the closer the obstacle;
// under `steadyBelow` the AudioSource on this object plays its looping tone instead. The Text on
// this object shows the side and the distance band; it is empty while the sensors are off.
class ParkingSensor : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> beepClip;
    float activeBelow = 2.5f;      // m/s: above it the sensors are off
    float range = 1.5f;            // m: farther obstacles are not reported
    float steadyBelow = 0.3f;      // m: a steady tone under this gap
    float slowestInterval = 0.7f;  // s between beeps at the edge of the range
    float fastestInterval = 0.12f; // s between beeps just outside the steady gap
    float beepVolume = 0.7f;

    static void Describe(engine::TypeBuilder<ParkingSensor>& t);

    // The side whose obstacle is nearer ("front", "rear"; "" while nothing is in range or off).
    const std::string& side() const { return side_; }
    // Gap in metres to the nearest obstacle in range, or -1.
    float distance() const { return distance_; }
    // Distance band: 0 nothing in range (or off), 1 (1.0 to 1.5 m) up to 4 (under 0.3 m).
    int band() const { return band_; }
    // Seconds between beeps; 0 for the steady tone, -1 while silent.
    float beepInterval() const { return beepInterval_; }
    // Returns the distance band of a gap (metres; negative: nothing in range).
    int BandFor(float gap) const;
    // Returns the seconds between beeps for a gap (0 steady, -1 silent).
    float IntervalFor(float gap) const;

    void Update() override;
    void OnDisable() override;

private:
    struct Bumpers {
        float front = 0, rear = 0, halfWidth = 0, bottom = 0, top = 0;  // in the vehicle's space
    };
    CarController* DrivenVehicle();
    // Returns the gap from one bumper (sign: +1 front, -1 rear) to the nearest obstacle, or -1.
    float Measure(const CarController& car, const Bumpers& bumpers, float sign) const;
    void Sound(float dt);
    void Show();
    void SwitchOff();

    std::string side_;
    float distance_ = -1;
    int band_ = 0;
    float beepInterval_ = -1;
    float sinceBeep_ = 0;
    std::vector<engine::Ref<CarController>> vehicles_;
    std::uint64_t vehiclesVersion_ = ~std::uint64_t{0};
};

}  // namespace vehicle
