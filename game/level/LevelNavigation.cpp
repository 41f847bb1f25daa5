#include "game/level/LevelNavigation.h"

#include <string>

#include "game/core/SceneNames.h"

namespace game {

std::vector<engine::NavigationScreen> LevelNavigation() {
    // Back resumes from the pause panel and leaves for the menu from a result panel, as their
    // buttons do; the briefing only closes by its start button.
    engine::NavigationScreen gamePlay{std::string(scenes::kGamePlay), {
        // The controller's start button pauses (a binding of the game) and resumes here.
        {"/Canvas/PausePanel", {"/Canvas/PausePanel/Resume"}, {}, "/Canvas/PausePanel/Resume", {"Gamepad start"}},
        {"/Canvas/LevelCompletePanel", {"/Canvas/LevelCompletePanel/Next"}, {}, "/Canvas/LevelCompletePanel/Home"},
        {"/Canvas/GameCompletePanel", {"/Canvas/GameCompletePanel/Next"}, {}, "/Canvas/GameCompletePanel/Home"},
        {"/Canvas/GameOverPanel", {"/Canvas/GameOverPanel/Replay"}, {}, "/Canvas/GameOverPanel/Home"},
        {"/Canvas/TimeOverPanel", {"/Canvas/TimeOverPanel/Replay"}, {}, "/Canvas/TimeOverPanel/Home"},
        {"/Canvas/StoryPanel", {"/Canvas/StoryPanel/Start"}, {}, ""},
        {"/Canvas/StoryPanel1", {"/Canvas/StoryPanel1/Start"}, {}, ""},
    }};
    return {gamePlay};
}

}  // namespace game
