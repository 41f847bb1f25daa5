/*
 * Start needs nothing from the inspector but id: it finds or makes the catalogue itself, then
 * leaves the dressing to ApplySlotLooks.
 */
#include "game/garage/SpecsModel2.h"

#include "game/garage/LookSupport.h"

namespace game {

void SpecsModel2::Describe(engine::TypeBuilder<SpecsModel2>& t) {
    t.field("id", &SpecsModel2::id).field("vehicleData", &SpecsModel2::vehicleData);
}

void SpecsModel2::Start() {
    vehicleData = &VehicleData::Find();
    VehicleData& data = *vehicleData;
    looks::ApplySlotLooks(gameObject(), data, id, data.carMats, data.tyreMats, 2);
}

}  // namespace game
