#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The free-turn panel: while it is open (RewardedVideo::IsGetFreeTurn), a completed rewarded
// video unlocks its free-turn button.
class GetFreeTurn : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<GetFreeTurn>& t);

    void OnEnable() override;
    void OnDisable() override;
    // Loads the scene at a build position.
    void LoadScene(int index);
};

}  // namespace game
