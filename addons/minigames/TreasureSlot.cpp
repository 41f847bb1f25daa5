/*
 * Moves a slot between closed and opened and keeps its views in step. Open goes through the hunt's
 * controller if there is one, and Reveal then runs as the turn's callback; otherwise Reveal runs
 * at once. Close resets the slot for a new deal.
 */
#include "addons/minigames/TreasureSlot.h"

#include "addons/minigames/GameHooks.h"
#include "addons/minigames/TreasureHunt.h"
#include "engine/core/GameObject.h"

namespace minigames {

void TreasureSlot::Describe(engine::TypeBuilder<TreasureSlot>& t) {
    t.field("hasReward", &TreasureSlot::hasReward)
        .field("opened", &TreasureSlot::opened)
        .field("closedView", &TreasureSlot::closedView)
        .field("rewardView", &TreasureSlot::rewardView)
        .field("emptyView", &TreasureSlot::emptyView)
        .field("hunt", &TreasureSlot::hunt)
        .method("Open", &TreasureSlot::Open)
        .method("Reveal", &TreasureSlot::Reveal);
}

void TreasureSlot::Open() {
    if (opened) return;
    TreasureHunt* owner = hunt.Get();
    TurnController* controller = owner ? owner->turnController.Get() : nullptr;
    if (controller == nullptr) {
        Reveal();
        return;
    }
    engine::Ref<TreasureSlot> self(this);
    controller->RequestTurn([self] {
        if (TreasureSlot* slot = self.Get()) slot->Reveal();
    });
}

void TreasureSlot::Reveal() {
    // Checked again because Reveal can also be reached without passing through Open.
    if (opened) return;
    // Set before the hooks run, so they see the slot as opened and a nested Reveal returns at
    // once.
    opened = true;
    if (GameHooks* hooks = GameHooks::Find()) hooks->OpenSlot(*this);
    ShowViews();
}

void TreasureSlot::Close(bool withReward) {
    hasReward = withReward;
    opened = false;
    ShowViews();
}

void TreasureSlot::ShowViews() {
    if (engine::GameObject* closed = closedView.Get()) closed->SetActive(!opened);
    // The conditions exclude each other, so one view shows at a time; each view may be left empty.
    if (engine::GameObject* reward = rewardView.Get()) reward->SetActive(opened && hasReward);
    if (engine::GameObject* empty = emptyView.Get()) empty->SetActive(opened && !hasReward);
}

}  // namespace minigames
