#pragma once

#include "addons/minigames/TreasureSlot.h"
#include "addons/minigames/TurnController.h"
#include "engine/core/Array.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace minigames {

// A treasure hunt: closed slots, `rewardCount` of which hide a reward, laid out afresh each
// time the game starts. Each tap on a closed slot is one turn of the turn controller (when
// there is one) and opens that slot.
class TreasureHunt : public engine::Behaviour {
public:
    engine::Array<engine::Ref<TreasureSlot>> slots;  // authored
    int rewardCount = 3;                             // authored
    engine::Ref<TurnController> turnController;      // authored, may be empty

    static void Describe(engine::TypeBuilder<TreasureHunt>& t);

    // Lays the rewards out again whenever the controller starts the game.
    void Awake() override;
    // Lays the rewards out when there is no controller to start the game.
    void Start() override;

    // Closes every slot and hides the rewards in `rewardCount` slots picked at random.
    void HideRewards();
    // Returns how many slots hold a reward.
    int RewardsHidden() const;
};

}  // namespace minigames
