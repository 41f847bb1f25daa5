#pragma once

#include "engine/core/EngineSystem.h"

namespace sdk {

// Drives the ads stand-in's timers with the unscaled frame time, so ads keep their pace
// while the game is paused, and closes a scene's icon views when the scene unloads.
class AdsClock : public engine::EngineSystem {
public:
    void Animate(float deltaTime, float unscaledDeltaTime) override;
    void SceneUnloading(engine::Scene& scene) override;
};

}  // namespace sdk
