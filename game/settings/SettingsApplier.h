#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Puts the player's settings to work in its scene: the key choices when the scene starts, full
// screen whenever the setting changes (and the setting follows F11), and the steering
// sensitivity and camera distance on every active car and driving camera, again whenever a
// setting changes or cars come and go.
class SettingsApplier : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<SettingsApplier>& t);

    void Start() override;
    void Update() override;

private:
    void ApplyToVehicles();

    std::uint64_t settingsVersion_ = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t carsVersion_ = std::numeric_limits<std::uint64_t>::max();
    bool fullScreen_ = false;
};

}  // namespace game
