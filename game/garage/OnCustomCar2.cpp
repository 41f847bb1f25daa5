#include "game/garage/OnCustomCar2.h"

#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/garage/LookSupport.h"

namespace game {

void OnCustomCar2::Start() {
    looks::ChildAt(gameObject(), looks::EntryOf(engine::Prefs::GetInt(keys::kCustomCar2))).SetActive(true);
}

}  // namespace game
