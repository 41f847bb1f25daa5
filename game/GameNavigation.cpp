/*
 * Joins the navigation screens of five modules into one list, keeping the order of the modules and
 * the order inside each.
 */
#include "game/GameNavigation.h"

#include "game/garage/GarageNavigation.h"
#include "game/level/LevelNavigation.h"
#include "game/menus/MenuNavigation.h"
#include "game/rewards/RewardNavigation.h"
#include "game/services/ConsentNavigation.h"

namespace game {

std::vector<engine::NavigationScreen> GameNavigation() {
    std::vector<engine::NavigationScreen> screens;
    // The braced list compiles only while all five functions share one signature.
    for (auto part : {ConsentNavigation, MenuNavigation, GarageNavigation, LevelNavigation, RewardNavigation}) {
        for (engine::NavigationScreen& screen : part()) screens.push_back(std::move(screen));
    }
    return screens;
}

}  // namespace game
