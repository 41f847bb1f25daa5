/*
 * Shows the second slot's car; a saved 0 becomes entry -1, which ChildAt rejects.
 */
#include "game/garage/OnCustomCar2.h"

#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/garage/LookSupport.h"

namespace game {

void OnCustomCar2::Start() {
    ChildAt(gameObject(), EntryOf(engine::Prefs::GetInt(keys::kCustomCar2))).SetActive(true);
}

}  // namespace game
