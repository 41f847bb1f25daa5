#include "game/garage/GarageNavigation.h"

#include <string>

#include "game/core/SceneNames.h"

namespace game {

std::vector<engine::NavigationScreen> GarageNavigation() {
    // The customisation menus slide in and out of sight inside the content, so the content is
    // one panel: the focus visits only the menu on screen.
    engine::NavigationScreen garage{std::string(scenes::kCarSelection), {
        {"/Canvas/Congrats", {"/Canvas/Congrats/Ok"}, {}, "/Canvas/Congrats/Ok"},
        {"/Canvas/Loading", {}, {}, ""},
        {"/Canvas/Content", {"/Canvas/Content/Select"}, {}, "/Canvas/Content/Back"},
    }};
    return {garage};
}

}  // namespace game
