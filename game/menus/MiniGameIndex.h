#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// A button that goes back to the first scene of the build.
class MiniGameIndex : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<MiniGameIndex>& t);

    // Loads build position 0.
    void LoadScene();
};

}  // namespace game
