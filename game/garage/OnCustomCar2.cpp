#include "game/garage/OnCustomCar2.h"

#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"

namespace game {

void OnCustomCar2::Start() { gameObject().GetChild(engine::Prefs::GetInt(keys::kCustomCar2) - 1).SetActive(true); }

}  // namespace game
