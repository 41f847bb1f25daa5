#pragma once

#include "engine/core/Array.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The main menu: starts play, asks before quitting, opens the store pages and closes the
// panels that cover the menu, hiding the menu buttons or the ad icons while a panel is up.
// Every action is reported to analytics.
class MainMenu_OZ : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> exitPanel;
    engine::Ref<engine::GameObject> MAINMNNU;
    engine::Ref<engine::GameObject> moreapps;
    engine::Ref<engine::GameObject> RateUSx;
    engine::Array<engine::Ref<engine::GameObject>> Adicon;
    engine::Array<engine::Ref<engine::GameObject>> btns;

    static void Describe(engine::TypeBuilder<MainMenu_OZ>& t);

    // Lets time run, lifts the audio pause and turns the menu music up.
    void Start() override;

    // Loads the level selection.
    void Play();
    // Opens the quit confirmation.
    void Exit();
    // Quits the game.
    void Yes();
    // Closes the quit confirmation.
    void No();
    // Opens the game's store page.
    void RateUs();
    // Opens the developer's store page.
    void MoreApps();
    // Opens the more-apps panel.
    void Moreapppanel();
    // Closes the more-apps panel; the ad icons it hid stay hidden.
    void crossMoreapppanel();
    // Closes the rate-us panel.
    void crossRateuspanel();
    // Hides the ad icons for the privacy panel.
    void prvcy();
    // Shows the ad icons again when the privacy panel closes.
    void prvcycross();

private:
    static void SetAll(engine::Array<engine::Ref<engine::GameObject>>& objects, bool active);
    static void Send(const char* level);
};

}  // namespace game
