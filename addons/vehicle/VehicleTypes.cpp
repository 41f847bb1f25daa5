/*
 * Enters the vehicle package's components in the registry it is given, each under a string equal
 * to its class name. It keeps no state of its own, and the includes supply the class definitions
 * that the Register calls are instantiated with.
 */
#include "addons/vehicle/VehicleTypes.h"

#include "addons/vehicle/CameraChangeControl.h"
#include "addons/vehicle/CarCameraRig.h"
#include "addons/vehicle/CarController.h"
#include "addons/vehicle/EngineSound.h"
#include "addons/vehicle/Headlights.h"
#include "addons/vehicle/ImpactSound.h"
#include "addons/vehicle/ParkingSensor.h"
#include "addons/vehicle/SinkInWater.h"
#include "addons/vehicle/SkidMarks.h"
#include "addons/vehicle/TopDownView.h"
#include "addons/vehicle/TyreSound.h"
#include "addons/vehicle/VehicleSettings.h"
#include "addons/vehicle/WheelVisuals.h"

namespace vehicle {

void RegisterVehicleTypes(engine::TypeRegistry& registry) {
    // The string is separate from the C++ identifier: renaming a class leaves it alone, while
    // changing it breaks scenes that name the old one.
    registry.Register<CarController>("CarController");
    registry.Register<VehicleSettings>("VehicleSettings");
    registry.Register<CarCameraRig>("CarCameraRig");
    registry.Register<CameraChangeControl>("CameraChangeControl");
    registry.Register<EngineSound>("EngineSound");
    registry.Register<ImpactSound>("ImpactSound");
    registry.Register<ParkingSensor>("ParkingSensor");
    registry.Register<TyreSound>("TyreSound");
    registry.Register<TopDownView>("TopDownView");
    registry.Register<Headlights>("Headlights");
    registry.Register<SinkInWater>("SinkInWater");
    registry.Register<SkidMarks>("SkidMarks");
    registry.Register<WheelVisuals>("WheelVisuals");
}

}  // namespace vehicle
