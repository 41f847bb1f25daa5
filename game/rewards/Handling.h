#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The reward scene's menu controls: leave for another scene, or close the intro panel.
class Handling : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;  // authored
    engine::Ref<engine::Animator> anim;     // authored

    static void Describe(engine::TypeBuilder<Handling>& t);

    // Shows the big banner with the facade's current placement.
    void Start() override;
    // Load the scene at a build position and start the loading animation.
    void swtich(int index);
    void swtichCancel(int index);
    // Closes the intro panel.
    void on_go();
};

}  // namespace game
