/*
 * Handles the main menu's buttons by switching panels, loading the level selection, opening store
 * pages or quitting. Start first undoes a frozen time scale and paused audio, since both outlive
 * the scene that set them. The handlers share two groups of objects, the ad icons and the menu
 * buttons, and hide one or both while a panel covers them. Play, Exit, Yes, No and the two store
 * handlers also report an event; the handlers for the other panels do not.
 */
#include "game/menus/MainMenu_OZ.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/core/SceneNames.h"
#include "game/menus/StoreLinks.h"
#include "game/services/CustomAnalytics.h"

namespace game {
namespace {

// The first five ad icons sit where the more-apps panel opens.
constexpr int kIconsUnderMoreApps = 5;

}  // namespace

void MainMenu_OZ::Describe(engine::TypeBuilder<MainMenu_OZ>& t) {
    t.field("exitPanel", &MainMenu_OZ::exitPanel)
        .field("MAINMNNU", &MainMenu_OZ::MAINMNNU)
        .field("moreapps", &MainMenu_OZ::moreapps)
        .field("RateUSx", &MainMenu_OZ::RateUSx)
        .field("Adicon", &MainMenu_OZ::Adicon)
        .field("btns", &MainMenu_OZ::btns)
        .method("Play", &MainMenu_OZ::Play)
        .method("Exit", &MainMenu_OZ::Exit)
        .method("Yes", &MainMenu_OZ::Yes)
        .method("No", &MainMenu_OZ::No)
        .method("RateUs", &MainMenu_OZ::RateUs)
        .method("MoreApps", &MainMenu_OZ::MoreApps)
        .method("Moreapppanel", &MainMenu_OZ::Moreapppanel)
        .method("crossMoreapppanel", &MainMenu_OZ::crossMoreapppanel)
        .method("crossRateuspanel", &MainMenu_OZ::crossRateuspanel)
        .method("prvcy", &MainMenu_OZ::prvcy)
        .method("prvcycross", &MainMenu_OZ::prvcycross);
}

void MainMenu_OZ::SetAll(engine::Array<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (engine::Ref<engine::GameObject>& object : objects) object->SetActive(active);
}

void MainMenu_OZ::Send(const char* level) { CustomAnalytics::logLevelStarted(level, ""); }

void MainMenu_OZ::Start() {
    // A level may have left time frozen or the audio paused.
    engine::Time::SetTimeScale(1);
    engine::AudioSystem::Get().SetPaused(false);
    // The menu starts silently when it has no music.
    if (engine::GameObject* music = engine::GameObject::Find("BgSound")) {
        auto* source = music->GetComponent<engine::AudioSource>();
        // A missing music object is accepted, but one without an audio source counts as a broken
        // scene and throws.
        if (!source) throw engine::MissingReference("BgSound has no AudioSource");
        source->volume = 1.0f;
    }
}

void MainMenu_OZ::Play() {
    // The switch happens at the end of the frame, so the event and the clean-up come first.
    engine::LoadScene(scenes::kLevelSelection);
    // The trailing space is part of the value sent, so trimming it would change what is reported.
    Send("Play ");
    for (engine::Ref<engine::GameObject>& icon : Adicon) engine::Destroy(*icon);
}

void MainMenu_OZ::Exit() {
    // The menu and the quit confirmation swap places, and No reverses each of these three steps.
    MAINMNNU->SetActive(false);
    exitPanel->SetActive(true);
    SetAll(Adicon, false);
    Send("Exit ");
}

void MainMenu_OZ::Yes() {
    engine::Platform::Quit();
    Send("Exit_Yes");
}

void MainMenu_OZ::No() {
    MAINMNNU->SetActive(true);
    exitPanel->SetActive(false);
    // This shows every ad icon, including the five that the more-apps panel may have left hidden.
    SetAll(Adicon, true);
    Send("Exit_No");
}

void MainMenu_OZ::RateUs() {
    engine::Platform::OpenURL(StoreLinks::GamePage());
    Send("Rate ");
}

void MainMenu_OZ::MoreApps() {
    engine::Platform::OpenURL(StoreLinks::DeveloperPage());
    Send("More ");
}

void MainMenu_OZ::Moreapppanel() {
    moreapps->SetActive(true);
    // Icons from the sixth on stay visible beside the panel. The array must hold at least five
    // entries, as the loop does not check its length.
    for (int i = 0; i < kIconsUnderMoreApps; ++i) Adicon[i]->SetActive(false);
    SetAll(btns, false);
}

void MainMenu_OZ::crossMoreapppanel() {
    moreapps->SetActive(false);
    SetAll(btns, true);
}

// RateUs opens the store page and leaves this panel up, so closing it is a separate action that
// brings the menu buttons back.
void MainMenu_OZ::crossRateuspanel() {
    RateUSx->SetActive(false);
    SetAll(btns, true);
}

// Only the icons are switched here and in prvcycross; neither method touches the privacy panel
// itself.
void MainMenu_OZ::prvcy() { SetAll(Adicon, false); }

void MainMenu_OZ::prvcycross() { SetAll(Adicon, true); }

}  // namespace game
