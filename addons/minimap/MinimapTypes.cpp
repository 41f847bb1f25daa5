#include "addons/minimap/MinimapTypes.h"

#include "addons/minimap/MiniMap.h"

namespace minimap {

void RegisterMinimapTypes(engine::TypeRegistry& registry) { registry.Register<MiniMap>("MiniMap"); }

}  // namespace minimap
