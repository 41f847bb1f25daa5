#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace minigames {

class TreasureHunt;

// One slot of a treasure hunt, on a button: closed until tapped, then it shows what it hid.
class TreasureSlot : public engine::Behaviour {
public:
    bool hasReward = false;
    bool opened = false;
    engine::Ref<engine::GameObject> closedView;  // authored
    engine::Ref<engine::GameObject> rewardView;  // authored
    engine::Ref<engine::GameObject> emptyView;   // authored
    engine::Ref<TreasureHunt> hunt;              // set by the hunt that lists the slot

    static void Describe(engine::TypeBuilder<TreasureSlot>& t);

    // The slot's button: asks the hunt's turn controller for a turn, which opens the slot.
    // An open slot ignores it.
    void Open();
    // Opens the slot: the scene's hooks are told first, then the contents show.
    void Reveal();
    // Closes the slot, hiding a reward in it or not.
    void Close(bool withReward);

private:
    void ShowViews();
};

}  // namespace minigames
