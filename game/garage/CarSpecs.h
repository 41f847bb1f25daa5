#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/garage/VehicleData.h"

namespace game {

// Dresses a garage car model in its own saved looks when it first shows: writes choice 1 into
// the body colour, tyre design, tyre colour and sticker colour keys never written, shows the
// saved sticker design and paints the car's set-1 materials.
class CarSpecs : public engine::Behaviour {
public:
    int id = 0;  // car number, 1..5
    engine::Ref<VehicleData> vehicleData;

    static void Describe(engine::TypeBuilder<CarSpecs>& t);
    void Start() override;
};

}  // namespace game
