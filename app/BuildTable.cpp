/*
 * Builds the scene list in one braced return, each entry pairing a name with its JSON file and any
 * second names.
 */
#include "app/BuildTable.h"

#include <string>

#include "game/core/SceneNames.h"

namespace app {

std::vector<engine::BuildEntry> GameBuildTable() {
    namespace s = game::scenes;
    // Order is part of the contract: moving a row changes that scene's build position.
    return {
        {"Splash", "scenes/Splash.json", {}},
        {std::string(s::kMainMenu), "scenes/MainMenuoz.json", {}},
        {std::string(s::kLevelSelection), "scenes/LevelSelectionoz.json", {std::string(s::kLevelSelectionFromGarage)}},
        {std::string(s::kCarSelection), "scenes/CarSelection.json", {std::string(s::kVehicleSelection)}},
        {std::string(s::kGamePlay), "scenes/GamePlay.json", {}},
        {"RewardWheel", "scenes/RewardWheel.json", {}},
    };
}

}  // namespace app
