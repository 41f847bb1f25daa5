/*
 * Resolves the catalogue through Find, which makes one when no scene holds it, then hands the
 * dressing to ApplySlotLooks for slot 1.
 */
#include "game/garage/SpecsModel1.h"

#include "game/garage/LookSupport.h"

namespace game {

void SpecsModel1::Describe(engine::TypeBuilder<SpecsModel1>& t) {
    t.field("id", &SpecsModel1::id).field("vehicleData", &SpecsModel1::vehicleData);
}

void SpecsModel1::Start() {
    vehicleData = &VehicleData::Find();
    VehicleData& data = *vehicleData;
    looks::ApplySlotLooks(gameObject(), data, id, data.carMats, data.tyreMats, 1);
}

}  // namespace game
