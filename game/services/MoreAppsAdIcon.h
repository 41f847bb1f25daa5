#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The more-apps panel's icon ad, refreshed every 6 s of scaled time (5 s shown, 1 s hidden)
// while it is enabled.
class MoreAppsAdIcon : public engine::Behaviour {
public:
    static constexpr float kShownSeconds = 5.0f;
    static constexpr float kHiddenSeconds = 1.0f;

    int sceneIndex = 0;  // authored placement

    static void Describe(engine::TypeBuilder<MoreAppsAdIcon>& t);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine RefreshCycle();
    engine::RoutineHandle cycle_;
};

}  // namespace game
