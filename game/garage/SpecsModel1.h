#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/garage/VehicleData.h"

namespace game {

// Dresses the player's car of look slot 1 (material set 1) when it first runs, from the slot's saved keys; it reads no defaults and
// writes no keys.
class SpecsModel1 : public engine::Behaviour {
public:
    int id = 0;  // car number of the model, 1..5
    engine::Ref<VehicleData> vehicleData;

    static void Describe(engine::TypeBuilder<SpecsModel1>& t);
    void Start() override;
};

}  // namespace game
