/*
 * Paints a display model from look slot 1 through material set 2; id picks the materials, the slot
 * picks the saved choices.
 */
#include "game/garage/DummyModels.h"

#include "game/garage/LookSupport.h"

namespace game {

void DummyModels::Describe(engine::TypeBuilder<DummyModels>& t) {
    t.field("id", &DummyModels::id).field("vehicleData", &DummyModels::vehicleData);
}

void DummyModels::Start() {
    vehicleData = &VehicleData::Find();
    VehicleData& data = *vehicleData;
    looks::ApplySlotLooks(gameObject(), data, id, data.carMats2, data.tyreMats2, 1);
}

}  // namespace game
