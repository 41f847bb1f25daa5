#include "addons/traffic/TrafficTypes.h"

#include "addons/traffic/TrafficDriver.h"

namespace traffic {

void RegisterTrafficTypes(engine::TypeRegistry& registry) { registry.Register<TrafficDriver>("TrafficDriver"); }

}  // namespace traffic
