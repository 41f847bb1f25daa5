/*
 * Paints a display model from look slot 2, but through the same material set 2 that DummyModels
 * uses for slot 1.
 */
#include "game/garage/DummyModels2.h"

#include "game/garage/LookSupport.h"

namespace game {

void DummyModels2::Describe(engine::TypeBuilder<DummyModels2>& t) {
    t.field("id", &DummyModels2::id).field("vehicleData", &DummyModels2::vehicleData);
}

void DummyModels2::Start() {
    vehicleData = &VehicleData::Find();
    VehicleData& data = *vehicleData;
    looks::ApplySlotLooks(gameObject(), data, id, data.carMats2, data.tyreMats2, 2);
}

}  // namespace game
