#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Spins a fan about one of its own axes by a fixed angle every frame.
class FanRotate : public engine::Behaviour {
public:
    // The axis of the turn, in the object's own axes.
    enum class Axis : int { X = 0, Y = 1, Z = 2 };

    float speed = 0;
    Axis RotateAxis = Axis::X;
    static void Describe(engine::TypeBuilder<FanRotate>& t);

    void Update() override;
};

}  // namespace game
