/*
 * Turns an optional settings object into a plain pair of pedal rates, scanning the scenes anew on
 * each Rates() call.
 */
#include "addons/vehicle/VehicleSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace vehicle {

VehicleSettings* VehicleSettings::Find() {
    // With no engine the scan is skipped, and Rates() yields the defaults, 2.5 and 5.0.
    if (!engine::Engine::TryGet()) return nullptr;
    return engine::FindObjectOfType<VehicleSettings>();
}

InputRates VehicleSettings::Rates() { return RatesOf(Find()); }

InputRates VehicleSettings::RatesOf(const VehicleSettings* settings) {
    InputRates rates;
    if (settings) {
        rates.rise = settings->inputRiseRate;
        rates.fall = settings->inputFallRate;
    }
    return rates;
}

}  // namespace vehicle
