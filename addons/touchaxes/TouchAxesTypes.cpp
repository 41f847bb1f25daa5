/*
 * Makes TouchPad known to the given type registry under its class name.
 */
#include "addons/touchaxes/TouchAxesTypes.h"

#include "addons/touchaxes/TouchPad.h"

namespace touchaxes {

void RegisterTouchAxesTypes(engine::TypeRegistry& registry) { registry.Register<TouchPad>("TouchPad"); }

}  // namespace touchaxes
