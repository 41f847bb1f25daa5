#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The parking progress bar: it fills at a steady rate while shown (the player's vehicle stays
// in the parking zone) and, once full, freezes the vehicle and completes the level. It also
// carries the level's task chain, which hands a parked car over to the lifter or ends the
// level with the fly-around shot.
class ParkingBar : public engine::Behaviour {
public:
    float speed = 0;
    float fill = 0;
    engine::Ref<engine::GameObject> inner;
    bool once = false;

    static void Describe(engine::TypeBuilder<ParkingBar>& t);

    // Starts the bar again from empty.
    void OnEnable() override;
    // Fills the bar, or completes the level once it is full.
    void Update() override;

    // Counts one finished task and decides by level what follows.
    void StartFading();
    // Hands over to the lifter after the first task of levels 1 and 2.
    void CheckForNextTask();
    // Ends the level with the fly-around shot; does nothing once the level is won or lost.
    void CheckForComplete();

private:
    void CallLevelComplete();
};

}  // namespace game
