#include "game/objects/CheckCarSwitchBtn.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/level/PG03GamePlay.h"
#include "game/objects/ContactFlags.h"

namespace game {

void CheckCarSwitchBtn::Describe(engine::TypeBuilder<CheckCarSwitchBtn>& /*t*/) {}

void CheckCarSwitchBtn::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("LifterPoint")) return;
    // Once the level is decided the button stays hidden behind the result panel.
    if (objects::OutcomeDecided()) return;
    PG03GamePlay::gamePlayScript->carSwitchButton->transform().SetLocalScale({1, 1, 1});
}

void CheckCarSwitchBtn::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("LifterPoint")) return;
    PG03GamePlay::gamePlayScript->carSwitchButton->transform().SetLocalScale({0, 0, 0});
}

}  // namespace game
