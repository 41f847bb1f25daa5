/*
 * Gives the type registry the garage's component classes, each under a string key spelled like its
 * class. The registry belongs to the caller, and nothing is kept here between calls. A new garage
 * component needs two changes in step: its include above, since Register takes the class as a
 * template argument, and a Register call with its key.
 */
#include "game/garage/GarageTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/garage/AssignCarColor.h"
#include "game/garage/AssignStickerColor.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/DummyModels.h"
#include "game/garage/DummyModels2.h"
#include "game/garage/DummyModels3.h"
#include "game/garage/FreeLookCam.h"
#include "game/garage/GetStickerColor.h"
#include "game/garage/OnCustomCar1.h"
#include "game/garage/OnCustomCar2.h"
#include "game/garage/SpecsModel1.h"
#include "game/garage/SpecsModel2.h"
#include "game/garage/StickerColor.h"
#include "game/garage/VehicleData.h"
#include "game/garage/VehicleSelection.h"

namespace game {

void RegisterGarageTypes(engine::TypeRegistry& registry) {
    // The keys are plain literals, so renaming a class leaves its key as it was; whatever looks a
    // component up by key depends on the literal.
    registry.Register<VehicleData>("VehicleData");
    registry.Register<VehicleSelection>("VehicleSelection");
    registry.Register<FreeLookCam>("FreeLookCam");
    registry.Register<CarSpecs>("CarSpecs");
    registry.Register<StickerColor>("StickerColor");
    registry.Register<SpecsModel1>("SpecsModel1");
    registry.Register<SpecsModel2>("SpecsModel2");
    registry.Register<DummyModels>("DummyModels");
    registry.Register<DummyModels2>("DummyModels2");
    registry.Register<DummyModels3>("DummyModels3");
    registry.Register<GetStickerColor>("GetStickerColor");
    registry.Register<AssignStickerColor>("AssignStickerColor");
    registry.Register<AssignCarColor>("AssignCarColor");
    registry.Register<OnCustomCar1>("OnCustomCar1");
    registry.Register<OnCustomCar2>("OnCustomCar2");
}

}  // namespace game
