#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace minigames {

// Ticks as a wheel turns: each time one of its `sectors` passes the pointer (the wheel's
// rotation about its own z axis crosses a sector edge) the clip plays once, so the ticks
// quicken and slow with the wheel. Several edges passed in one frame tick once.
class SpinTicker : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> clip;
    int sectors = 8;
    float volume = 0.6f;

    static void Describe(engine::TypeBuilder<SpinTicker>& t);

    // Ticks heard since the ticker started (for tests and the state dump).
    int ticks() const { return ticks_; }
    // The wheel's angle in degrees, counted on through whole turns.
    float turnedDegrees() const { return turned_; }

    void Start() override;
    void LateUpdate() override;

private:
    // The rotation about z of the object, in degrees (-180..180).
    float Angle() const;
    long Sector() const;

    float lastAngle_ = 0;
    float turned_ = 0;
    long lastSector_ = 0;
    int ticks_ = 0;
};

}  // namespace minigames
