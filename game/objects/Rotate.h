#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Spins a prop about the vertical axis at 100 degrees per second, keeping its tilt.
class Rotate : public engine::Behaviour {
public:
    engine::Vec3 angle{0, 0, 0};
    static void Describe(engine::TypeBuilder<Rotate>& t);

    void Start() override;
    void Update() override;
};

}  // namespace game
