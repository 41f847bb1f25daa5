/*
 * Enters the driver and its engine sound in the given type registry, each under its class name.
 */
#include "addons/traffic/TrafficTypes.h"

#include "addons/traffic/TrafficDriver.h"
#include "addons/traffic/TrafficEngineSound.h"

namespace traffic {

void RegisterTrafficTypes(engine::TypeRegistry& registry) {
    registry.Register<TrafficDriver>("TrafficDriver");
    registry.Register<TrafficEngineSound>("TrafficEngineSound");
}

}  // namespace traffic
