/*
 * Deals rewards over the slots at random. Awake gives each slot a way back to the hunt, through
 * which the slot finds the turn controller, and ties a new deal to the controller's game start.
 * Without a controller, Start deals once itself.
 */
#include "addons/minigames/TreasureHunt.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace minigames {

void TreasureHunt::Describe(engine::TypeBuilder<TreasureHunt>& t) {
    t.field("slots", &TreasureHunt::slots)
        .field("rewardCount", &TreasureHunt::rewardCount)
        .field("turnController", &TreasureHunt::turnController)
        .method("HideRewards", &TreasureHunt::HideRewards);
}

void TreasureHunt::Awake() {
    for (const engine::Ref<TreasureSlot>& slot : slots) {
        if (TreasureSlot* s = slot.Get()) s->hunt = this;
    }
    if (TurnController* controller = turnController.Get()) {
        engine::Ref<TreasureHunt> self(this);
        // Subscribed here and not in Start, because the controller raises onGameStarted from its
        // own Start.
        controller->onGameStarted.AddListener([self] {
            if (TreasureHunt* hunt = self.Get()) hunt->HideRewards();
        });
    }
}

void TreasureHunt::Start() {
    if (!turnController) HideRewards();
}

void TreasureHunt::HideRewards() {
    std::vector<int> order(slots.size());
    std::iota(order.begin(), order.end(), 0);
    // A Fisher-Yates shuffle on the game's seeded random source.
    for (int i = static_cast<int>(order.size()) - 1; i > 0; --i) {
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(engine::Random::Range(0, i + 1))]);
    }
    // Limits the count to the slots there are: 5 rewards over 3 slots hide 3, and a negative count
    // hides none.
    const int hidden = std::clamp(rewardCount, 0, slots.Length());
    for (int i = 0; i < slots.Length(); ++i) {
        TreasureSlot& slot = *slots[order[static_cast<std::size_t>(i)]];
        // Shuffled places below `hidden` win: with order {2, 0, 1} and one reward, slot 2 gets it.
        slot.Close(i < hidden);
    }
}

int TreasureHunt::RewardsHidden() const {
    int count = 0;
    // Opening a slot leaves hasReward set, so opened rewards are counted too.
    for (const engine::Ref<TreasureSlot>& slot : slots) count += slot->hasReward ? 1 : 0;
    return count;
}

}  // namespace minigames
