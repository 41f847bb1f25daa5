#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Runs a car's exhaust or dust particles only while the car moves.
class ParticlesOnOff : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> p;
    static void Describe(engine::TypeBuilder<ParticlesOnOff>& t);

    void Start() override;
    void Update() override;
};

}  // namespace game
