#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Chimes while the number a counter's Text shows counts up: when the shown amount has grown,
// the clip plays, at most once every `interval` seconds so a fast count is a quick run of
// chimes rather than a buzz. A count down, or a label that is not a number, stays silent.
class CounterChime : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> clip;
    float interval = 0.09f;  // seconds between chimes
    float volume = 0.45f;

    static void Describe(engine::TypeBuilder<CounterChime>& t);

    // Chimes heard so far.
    int chimes() const { return chimes_; }

    void Update() override;

private:
    // The Text's number, or false when it shows none.
    bool ReadAmount(long long& amount) const;

    long long shown_ = 0;
    bool known_ = false;
    float sinceChime_ = 1e9f;  // the first rise chimes at once
    int chimes_ = 0;
};

}  // namespace game
