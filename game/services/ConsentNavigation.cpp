#include "game/services/ConsentNavigation.h"

namespace game {

std::vector<engine::NavigationScreen> ConsentNavigation() {
    // The splash scene is the first of the build; it has no back step to take.
    engine::NavigationScreen splash{"Splash", {
        {"/Canvas/ConsentTick", {"/Canvas/ConsentTick/ConfirmButton"}, {}, ""},
        {"/Canvas/ConsentUntick", {"/Canvas/ConsentUntick/TickButton"}, {}, ""},
    }};
    return {splash};
}

}  // namespace game
