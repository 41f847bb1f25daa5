/*
 * Shows the child picked by a saved 1-based number: 3 switches on child 2.
 */
#include "game/garage/OnCustomCar1.h"

#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/garage/LookSupport.h"

namespace game {

void OnCustomCar1::Start() {
    ChildAt(gameObject(), EntryOf(engine::Prefs::GetInt(keys::kCustomCar1))).SetActive(true);
}

}  // namespace game
