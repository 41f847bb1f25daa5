/*
 * Keeps one table of control values by name for the whole process, filled through Set and polled
 * by CarController::ReadInput.
 */
#include "addons/vehicle/ControlInputs.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vehicle {
namespace {

// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, float, std::less<>>& Values() {
    static std::map<std::string, float, std::less<>> values;
    return values;
}

}  // namespace

void ControlInputs::Set(std::string_view controlName, float value) {
    // Runs before the clamp, which would pass NaN through; infinity becomes 0 too.
    if (!std::isfinite(value)) value = 0.0f;
    value = std::clamp(value, 0.0f, 1.0f);
    auto& values = Values();
    auto found = values.find(controlName);
    if (found != values.end()) {
        found->second = value;
    } else {
        values.emplace(std::string(controlName), value);
    }
}

float ControlInputs::Get(std::string_view controlName) {
    auto& values = Values();
    auto found = values.find(controlName);
    return found == values.end() ? 0.0f : found->second;
}

void ControlInputs::Reset() { Values().clear(); }

}  // namespace vehicle
