/*
 * Enters the map, the guide arrow and the marker pulse in the given registry, each under its class
 * name.
 */
#include "addons/minimap/MinimapTypes.h"

#include "addons/minimap/GuideArrow.h"
#include "addons/minimap/MiniMap.h"
#include "addons/minimap/Pulse.h"

namespace minimap {

void RegisterMinimapTypes(engine::TypeRegistry& registry) {
    registry.Register<MiniMap>("MiniMap");
    registry.Register<GuideArrow>("GuideArrow");
    registry.Register<Pulse>("Pulse");
}

}  // namespace minimap
