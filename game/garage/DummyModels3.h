#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/garage/VehicleData.h"

namespace game {

// Dresses a display model of look slot 2 (material set 3) when it first runs, from the slot's saved keys; it reads no defaults and
// writes no keys.
class DummyModels3 : public engine::Behaviour {
public:
    int id = 0;  // car number of the model, 1..5
    engine::Ref<VehicleData> vehicleData;

    static void Describe(engine::TypeBuilder<DummyModels3>& t);
    void Start() override;
};

}  // namespace game
