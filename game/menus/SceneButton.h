#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Lets a button open another screen by its scene name (the main menu's reward-wheel button):
// a button binding names a component's method, and no screen controller owns this move.
class SceneButton : public engine::Behaviour {
public:
    std::string sceneName;  // authored

    static void Describe(engine::TypeBuilder<SceneButton>& t);

    // Requests the load of sceneName at the end of the frame; an unknown name is logged by
    // the engine and the current scene stays.
    void LoadScene();
};

}  // namespace game
