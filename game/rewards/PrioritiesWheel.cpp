/*
 * Passes the tag under a pointer to Coins_manager, which holds both pointers' results. The bool
 * string1 selects the slot.
 */
#include "game/rewards/PrioritiesWheel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/RewardsSupport.h"

namespace game {

void PrioritiesWheel::Describe(engine::TypeBuilder<PrioritiesWheel>& t) {
    t.base<minigames::PointerLanding>().field("string1", &PrioritiesWheel::string1);
}

void PrioritiesWheel::OnTriggerEnter2D(minigames::Collider2D& other) {
    const std::string tag = other.gameObject().tag();
    engine::Log::Info(tag);
    Coins_manager& economy = Coins_manager::Require();
    if (string1) {
        engine::Log::Info(RewardsSupport::FlagText(true));
        economy.string1 = tag;
        // The delay gives the other pointer one second to store its tag in string2 before the two
        // are compared.
        economy.Invoke("compare", kCompareDelay);
        return;
    }
    economy.string2 = tag;
    engine::Log::Info("else  " + RewardsSupport::FlagText(false));
}

}  // namespace game
