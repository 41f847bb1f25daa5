/*
 * Paints a display model from look slot 2 through material set 3, so DummyModels2's set 2
 * materials are left alone.
 */
#include "game/garage/DummyModels3.h"

#include "game/garage/LookSupport.h"

namespace game {

void DummyModels3::Describe(engine::TypeBuilder<DummyModels3>& t) {
    t.field("id", &DummyModels3::id).field("vehicleData", &DummyModels3::vehicleData);
}

void DummyModels3::Start() {
    vehicleData = &VehicleData::Find();
    VehicleData& data = *vehicleData;
    looks::ApplySlotLooks(gameObject(), data, id, data.carMats3, data.tyreMats3, 2);
}

}  // namespace game
