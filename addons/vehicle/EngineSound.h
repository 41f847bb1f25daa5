#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace vehicle {

// Makes a vehicle's engine heard: plays the looping AudioSource on the same object and sets its
// pitch and volume from the engine's revs, which follow the CarController's speed (as a share
// of its top speed) and throttle. `basePitch` gives each class of vehicle its own voice. With
// the drive-input flag off the engine is off and the loop fades out.
class EngineSound : public engine::Component {
public:
    float basePitch = 1.0f;     // pitch at idle: the vehicle's voice
    float revPitch = 1.1f;      // pitch added at full revs, as a share of basePitch
    float idleVolume = 0.35f;   // volume ticking over
    float fullVolume = 0.85f;   // volume at full revs or full throttle
    float revResponse = 3.0f;   // how quickly the revs follow (share of the gap closed per second)

    static void Describe(engine::TypeBuilder<EngineSound>& t);

    // Returns the revs, 0 (idle) to 1 (top speed).
    float revs() const { return revs_; }
    // Returns the revs the engine heads for at a forward speed (km/h), top speed and throttle.
    static float TargetRevs(float forwardKmh, float topSpeedKmh, float throttle);

    void Update() override;

private:
    float revs_ = 0;
    float loudness_ = 0;  // 0 engine off .. 1 running
};

}  // namespace vehicle
