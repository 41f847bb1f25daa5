#include "app/Presentation.h"

#include <string>

#include "engine/render/Overlay.h"
#include "sdk/ads/Ads.h"

namespace app {

std::vector<engine::ControlBinding> GameControlBindings() {
    using Action = engine::ControlBinding::Action;
    const std::vector<std::string> lifter = {"LifterSlider", "lifterSlider"};
    return {
        {{"W", "Up"}, "Gamepad righttrigger", 0.2f, {"Gas"}, Action::Hold, 1},
        {{"S", "Down"}, "Gamepad lefttrigger", 0.2f, {"Brake"}, Action::Hold, 1},
        {{"A", "Left"}, "Gamepad leftx", -0.3f, {"Left"}, Action::Hold, 1},
        {{"D", "Right"}, "Gamepad leftx", 0.3f, {"Right"}, Action::Hold, 1},
        {{"W", "Up", "Gamepad dpup"}, "Gamepad lefty", -0.5f, lifter, Action::Slider, 0.9f},
        {{"S", "Down", "Gamepad dpdown"}, "Gamepad lefty", 0.5f, lifter, Action::Slider, 0.1f},
        {{"C", "Gamepad a"}, "", 1, {"ChangeCameraButton"}, Action::Tap, 1},
        // Quick restart: taps the on-screen respawn control, so it works exactly when that does.
        {{"R", "Gamepad y"}, "", 1, {"Respawn"}, Action::Tap, 1},
        {{"Escape", "Gamepad start"}, "", 1, {"PauseButton", "Pause", "pauseBtn"}, Action::Tap, 1},
    };
}

void ShowAdPlaceholders() {
    engine::Overlay::SetProvider([](std::vector<engine::OverlayItem>& items) {
        const sdk::Ads::Screen& screen = sdk::Ads::OnScreen();
        const engine::Color placeholder{0.95f, 0.8f, 0.2f, 0.9f};
        const engine::Color ink{0.1f, 0.1f, 0.1f, 1};
        for (const auto& icon : screen.icons) {
            items.push_back({icon.rect, placeholder, "AD " + std::to_string(icon.placement), ink, 18, {}});
        }
        for (const auto& native : screen.natives) {
            items.push_back({native.rect, placeholder, "NATIVE AD " + std::to_string(native.placement), ink, 22, {}});
        }
        if (screen.banner) {
            items.push_back({sdk::Ads::kBannerRect, placeholder, "BANNER AD " + std::to_string(*screen.banner), ink, 24, {}});
        }
        if (screen.interstitial || screen.rewarded) {
            bool rewarded = !screen.interstitial;
            int placement = rewarded ? *screen.rewarded : *screen.interstitial;
            items.push_back({{0, 0, 1280, 720}, {0.05f, 0.05f, 0.08f, 0.92f},
                             (rewarded ? "REWARDED VIDEO " : "INTERSTITIAL AD ") + std::to_string(placement),
                             engine::Color::White(), 40, {}});
            if (!rewarded) {
                items.push_back({{1180, 620, 80, 80}, {0.8f, 0.2f, 0.2f, 1}, "X", engine::Color::White(), 40,
                                 [] { sdk::Ads::CloseInterstitial(); }});
            }
        }
    });
}

}  // namespace app
