#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Array.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Collider;
}

namespace vehicle {

// The tyres of a CarController heard: `squeal` (a looping AudioSource) fades in as the tyres
// slide sideways or the car brakes hard, and `rumble` as the wheels roll on rough ground (an
// object named in `roughGround`, e.g. the terrain beside the roads). Each source plays only
// while it is heard, so a quiet tyre holds no mixer channel.
class TyreSound : public engine::Component {
public:
    engine::Ref<engine::AudioSource> squeal;
    engine::Ref<engine::AudioSource> rumble;
    engine::Array<std::string> roughGround;
    float squealVolume = 0.7f;     // at a full slide
    float rumbleVolume = 0.5f;     // all four wheels on rough ground at speed
    float slideFrom = 0.15f;       // sideways slip (1 - grip) where the squeal starts
    float slideFull = 0.55f;       // and where it is full
    float brakeFrom = 5.5f;        // m/s^2 of braking where the squeal starts
    float brakeFull = 9.0f;        // and where it is full
    float fadePerSecond = 6.0f;    // how fast the sounds follow

    static void Describe(engine::TypeBuilder<TyreSound>& t);

    // What the tyres make now, 0..1 (as of the last frame).
    float slide() const { return slide_; }
    float rough() const { return rough_; }

    // The squeal, 0..1, for a sideways slip (1 - grip) and a deceleration (m/s^2) at a speed (km/h).
    float SquealFor(float sideSlip, float deceleration, float speedKmh) const;

    void Update() override;

private:
    // Sets a looping source's volume and pitch, starting or stopping it as it turns audible.
    static void Drive(engine::AudioSource* source, float volume, float pitch);
    bool IsRough(const engine::Collider* ground) const;

    float slide_ = 0;
    float rough_ = 0;
    float lastSpeed_ = 0;
    bool hasLastSpeed_ = false;
};

}  // namespace vehicle
