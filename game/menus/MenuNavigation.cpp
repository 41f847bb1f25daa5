/*
 * Builds the focus and back-button tables for the main menu and the level selection. Each entry
 * gives a root object, the button focused first, optionally a function that finds that button at
 * run time, and the button that back presses. The level selection uses such a function to focus
 * the highest open level.
 */
#include "game/menus/MenuNavigation.h"

#include <string>

#include "engine/core/Scene.h"
#include "game/core/LevelRecords.h"
#include "game/core/Lookup.h"
#include "game/core/SceneNames.h"
#include "game/menus/LevelController_OZ.h"

namespace game {
namespace {

// The button of the highest open level, as the level selection's controller holds it.
std::string HighestOpenLevelButton() {
    auto* controller = engine::FindObjectOfType<LevelController_OZ>();
    if (!controller) return "";
    // The search is limited to the number of buttons, so the level found has a button when the
    // list is not empty.
    engine::GameObject& button = *controller->levelBtns[EntryOf(HighestOpenLevel(controller->levelBtns.Length()))];
    return button.Path();
}

}  // namespace

int HighestOpenLevel(int levels) {
    // Stars can open a bonus level above closed ones, so the search runs from the top: with 1 to 3
    // and 9 open out of 10, it returns 9. Level 1 is the fallback and is not tested.
    for (int level = levels; level > 1; --level) {
        if (records::IsOpen(level)) return level;
    }
    return 1;
}

std::vector<engine::NavigationScreen> MenuNavigation() {
    engine::NavigationScreen mainMenu{std::string(scenes::kMainMenu), {
        {"/Canvas/ExitPanel", {"/Canvas/ExitPanel/No"}, {}, "/Canvas/ExitPanel/No"},
        {"/Canvas/MoreAppsPanel", {"/Canvas/MoreAppsPanel/MoreGamesButton"}, {}, "/Canvas/MoreAppsPanel/Close"},
        {"/Canvas/RateUsPanel", {"/Canvas/RateUsPanel/RateNow"}, {}, "/Canvas/RateUsPanel/Close"},
        {"/Canvas/PrivacyPanel", {"/Canvas/PrivacyPanel/Close"}, {}, "/Canvas/PrivacyPanel/Close"},
        // Back on the menu itself asks whether to quit, as the quit button does.
        {"/Canvas", {"/Canvas/MAINMNNU/Play"}, {}, "/Canvas/MAINMNNU/Quit"},
    }};
    engine::NavigationScreen levelSelection{std::string(scenes::kLevelSelection), {
        {"/Canvas/Loading", {"/Canvas/Loading/Back"}, {}, "/Canvas/Loading/Back"},
        {"/Canvas/LevelSelection", {"/Canvas/LevelSelection/ScrollView/Content/Level1"}, HighestOpenLevelButton,
         "/Canvas/LevelSelection/Back"},
    }};
    return {mainMenu, levelSelection};
}

}  // namespace game
