#include "app/Presentation.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

constexpr std::string_view kPad = "Gamepad ";

// The platform names controller buttons and axes "Gamepad " + SDL's own name; a binding that
// names anything else never fires.
TEST(GameControlBindings, NameOnlyButtonsAndAxesThePlatformGives) {
    for (const engine::ControlBinding& binding : GameControlBindings()) {
        for (const std::string& key : binding.keys) {
            if (!key.starts_with(kPad)) continue;
            EXPECT_NE(SDL_GameControllerGetButtonFromString(key.substr(kPad.size()).c_str()), SDL_CONTROLLER_BUTTON_INVALID)
                << key;
        }
        if (binding.axis.empty()) continue;
        ASSERT_TRUE(binding.axis.starts_with(kPad)) << binding.axis;
        EXPECT_NE(SDL_GameControllerGetAxisFromString(binding.axis.substr(kPad.size()).c_str()), SDL_CONTROLLER_AXIS_INVALID)
            << binding.axis;
    }
}

}  // namespace
}  // namespace app
