#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Array.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace vehicle {

// Thuds when the vehicle strikes something solid: the clip plays once (effects group) at a
// volume that grows with the contact's impulse; a touch below `minImpulse` (a body settling
// against another, a resting contact) stays silent. Striking an object tagged with one of
// `crashTags` (traffic, say) plays the heavier `crashClip` at full volume instead, whatever
// the impulse.
class ImpactSound : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> clip;
    std::shared_ptr<engine::AudioClip> crashClip;
    engine::Array<std::string> crashTags;
    float minImpulse = 1500.0f;    // N s: about a 1,200 kg car closing at 1.25 m/s
    float fullImpulse = 15000.0f;  // N s: full volume (the same car at about 45 km/h)
    float minVolume = 0.25f;

    static void Describe(engine::TypeBuilder<ImpactSound>& t);

    // Returns the volume of a hit with this impulse, or 0 when it makes no sound.
    float VolumeFor(float impulse) const;

    void OnCollisionEnter(engine::Collision& collision) override;
};

}  // namespace vehicle
