#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Pauses a running level when the window loses focus or is minimised, as the pause control
// does, and holds the sound while the player is away. Coming back brings the sound back and
// leaves the pause panel open, so the player resumes when ready. Behind the briefing or a
// result panel nothing is paused.
class FocusPause : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<FocusPause>& t);

    void OnApplicationFocus(bool hasFocus) override;

private:
    bool soundHeld() const { return heldSound; }
    bool heldSound = false;  // the sound was paused when focus went
};

}  // namespace game
