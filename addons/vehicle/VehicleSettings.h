#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace vehicle {

// The rates at which an on-screen pedal's value follows the finger, in input per second.
struct InputRates {
    float rise = 2.5f;  // while held: from 0 to 1 in 0.4 s
    float fall = 5.0f;  // while released: from 1 to 0 in 0.2 s
};

// The vehicle package's settings object, authored once in a driving scene. Controls read the
// rates through Rates(), which falls back to the package defaults when no settings are loaded.
class VehicleSettings : public engine::Component {
public:
    float inputRiseRate = InputRates{}.rise;
    float inputFallRate = InputRates{}.fall;

    static void Describe(engine::TypeBuilder<VehicleSettings>& t) {
        t.field("inputRiseRate", &VehicleSettings::inputRiseRate).field("inputFallRate", &VehicleSettings::inputFallRate);
    }

    // Returns the first active settings object in the loaded scenes, or nullptr (a scan of the
    // scenes: a control looks it up once, at creation).
    static VehicleSettings* Find();
    // Returns the rates of `settings`, or the defaults when it is null.
    static InputRates RatesOf(const VehicleSettings* settings);
    // Returns the rates of the loaded settings, or the defaults when there are none.
    static InputRates Rates();
};

}  // namespace vehicle
