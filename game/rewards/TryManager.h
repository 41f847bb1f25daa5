#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The reward wheel's tries. A try is taken one second after OnSpin, and further OnSpin calls
// within that second do nothing, so a double tap costs one try.
class TryManager : public engine::Behaviour {
public:
    int Tries = 0;
    int IntialTries = 0;  // authored: tries granted at scene start and on each refill
    bool once = true;

    static constexpr float kTakeDelay = 1.0f;

    static void Describe(engine::TypeBuilder<TryManager>& t);

    // Grants the initial tries.
    void Start() override;
    // Takes one try a second from now, unless one is already on its way.
    void OnSpin();
    // Refills the tries (the free-turn control).
    void ResetTries();
    // The delayed half of OnSpin: allows the next try and takes this one.
    void TakeTry();

    // Returns the scene's TryManager; throws MissingReference when there is none.
    static TryManager& Require();
};

}  // namespace game
