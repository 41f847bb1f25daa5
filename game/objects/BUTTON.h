#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Spins a sign about its own z axis by a fixed angle every frame.
class BUTTON : public engine::Behaviour {
public:
    float Speed = 0;
    static void Describe(engine::TypeBuilder<BUTTON>& t);

    void Update() override;
};

}  // namespace game
