#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// A placeholder whose screen rectangle the SDK fills with an icon ad, refreshed every 8.5 s of
// scaled time (8 s shown, 0.5 s hidden) while it is enabled. Other triggers run its enable
// and disable work as plain calls; the placeholder itself stays active.
class VarloIconAd : public engine::Behaviour {
public:
    static constexpr float kShownSeconds = 8.0f;
    static constexpr float kHiddenSeconds = 0.5f;

    int sceneIndex = 0;  // authored placement

    static void Describe(engine::TypeBuilder<VarloIconAd>& t);

    void OnEnable() override;
    void OnDisable() override;

    // Shows the icon ad and starts the refresh cycle from its beginning.
    void EnableWork();
    // Removes the icon ad and stops the refresh cycle wherever it is.
    void DisableWork();

private:
    engine::Routine RefreshCycle();
    engine::RoutineHandle cycle_;
};

}  // namespace game
