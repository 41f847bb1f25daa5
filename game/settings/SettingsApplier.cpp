#include "game/settings/SettingsApplier.h"

#include "addons/vehicle/CarCameraRig.h"
#include "addons/vehicle/CarController.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/settings/KeyBindings.h"
#include "game/settings/Settings.h"

namespace game {

void SettingsApplier::Describe(engine::TypeBuilder<SettingsApplier>& t) {
    t.method("ApplyToVehicles", &SettingsApplier::ApplyToVehicles);
}

void SettingsApplier::Start() {
    KeyBindings::Apply();
    // The window opened as the setting (or --fullscreen) asked; from here on it follows changes.
    fullScreen_ = engine::Platform::FullScreen();
    ApplyToVehicles();
}

void SettingsApplier::Update() {
    const bool now = engine::Platform::FullScreen();
    if (now != fullScreen_) {
        // F11 switched it: the setting follows, so the settings screen shows what is there.
        fullScreen_ = now;
        Settings::Write(Settings::kFullScreen, now ? 1 : 0);
    }
    if (settingsVersion_ == Settings::Version() && carsVersion_ == vehicle::CarController::ActiveSetVersion()) return;
    const bool wanted = Settings::Read(Settings::kFullScreen) != 0;
    if (wanted != now) engine::Platform::SetFullScreen(wanted);
    fullScreen_ = wanted;
    ApplyToVehicles();
}

void SettingsApplier::ApplyToVehicles() {
    const float steering = Settings::SteeringFactor();
    const float distance = Settings::CameraDistanceFactor();
    for (vehicle::CarController* car : engine::FindObjectsOfType<vehicle::CarController>()) {
        car->steeringSensitivity = steering;
    }
    for (vehicle::CarCameraRig* rig : engine::FindObjectsOfType<vehicle::CarCameraRig>()) rig->distanceScale = distance;
    settingsVersion_ = Settings::Version();
    carsVersion_ = vehicle::CarController::ActiveSetVersion();
}

}  // namespace game
