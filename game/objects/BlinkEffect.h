#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Blinks the mesh of a marker: half a second shown, half a second hidden.
class BlinkEffect : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<BlinkEffect>& t);

    void Start() override;

private:
    void MeshOn();
    void MeshOff();
};

}  // namespace game
