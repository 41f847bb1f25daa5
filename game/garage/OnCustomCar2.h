#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Shows, among its children (one per car number, in order), the car of look slot 2 when it
// first runs; the other children keep their own state.
class OnCustomCar2 : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<OnCustomCar2>&) {}
    void Start() override;
};

}  // namespace game
