#include "game/garage/OnCustomCar1.h"

#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"

namespace game {

void OnCustomCar1::Start() { gameObject().GetChild(engine::Prefs::GetInt(keys::kCustomCar1) - 1).SetActive(true); }

}  // namespace game
