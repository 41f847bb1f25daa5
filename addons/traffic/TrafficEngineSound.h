#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace traffic {

// The engine of a traffic vehicle, heard by distance: the looping AudioSource on the same
// object plays while the active listener is within the source's far edge (so vehicles out of
// earshot hold no mixer channel) and its pitch follows the TrafficDriver's speed.
class TrafficEngineSound : public engine::Component {
public:
    float basePitch = 0.9f;  // pitch at a standstill: the vehicle's voice
    float revPitch = 0.5f;   // pitch added at the driver's cruise speed, as a share of basePitch

    static void Describe(engine::TypeBuilder<TrafficEngineSound>& t);

    // Returns the pitch for a speed against a cruise speed (m/s).
    float PitchAt(float speed, float cruiseSpeed) const;

    void Update() override;
};

}  // namespace traffic
