#pragma once

#include <string_view>

// The scene names the game loads, and the two scenes it reaches by build position.
namespace game::scenes {

inline constexpr std::string_view kMainMenu = "MainMenuoz";
inline constexpr std::string_view kLevelSelection = "LevelSelectionoz";
// The level selection as the garage's back action names it.
inline constexpr std::string_view kLevelSelectionFromGarage = "LevelSelection";
inline constexpr std::string_view kCarSelection = "CarSelection";
// The garage as the gameplay scene's vehicle action names it.
inline constexpr std::string_view kVehicleSelection = "VehicleSelection";
inline constexpr std::string_view kGamePlay = "GamePlay";

// Build position of the consent and splash scene that starts the game.
inline constexpr int kFirstSceneIndex = 0;
// Build position of the main menu.
inline constexpr int kMainMenuIndex = 1;

}  // namespace game::scenes
