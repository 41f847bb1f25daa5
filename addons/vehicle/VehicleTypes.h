#pragma once

#include "engine/core/TypeRegistry.h"

namespace vehicle {

// Registers the vehicle package's component types: CarController, VehicleSettings,
// CarCameraRig and CameraChangeControl.
void RegisterVehicleTypes(engine::TypeRegistry& registry);

}  // namespace vehicle
