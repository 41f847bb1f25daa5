/*
 * Runs the strip of hints as a small state machine polled from Update. hint_ is the state: -1 is
 * hidden, 0 to 5 the hint on show, and ShowHint and Close are the two places that change it. The
 * button and the timer both step through ShowHint, while Dismiss stores the flag that makes Wanted
 * false from then on.
 */
#include "game/level/FirstLevelHints.h"

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/core/Manager.h"
#include "game/level/PG03GamePlay.h"

namespace game {

void FirstLevelHints::Describe(engine::TypeBuilder<FirstLevelHints>& t) {
    t.field("panel", &FirstLevelHints::panel)
        .field("text", &FirstLevelHints::text)
        .field("buttonLabel", &FirstLevelHints::buttonLabel)
        .field("secondsEach", &FirstLevelHints::secondsEach)
        .readonly("hint", &FirstLevelHints::hint)
        .method("Next", &FirstLevelHints::Next)
        .method("Dismiss", &FirstLevelHints::Dismiss);
}

const char* FirstLevelHints::Hint(int index) {
    static const char* const kHints[kHintCount] = {
        "Hold GAS (W or Up) to drive",
        "BRAKE (S or Down) slows you; held at a stop it reverses",
        "Steer with < and > (A and D, or Left and Right)",
        "CAM (C) changes the view, up to one from above; hold B to look back",
        "RESET (R) puts the car back at the start",
        "Follow the yellow arrow to the glowing bay and stop inside it",
    };
    return index >= 0 && index < kHintCount ? kHints[index] : "";
}

// Asked afresh in each Update, so the strip opens when the briefing closes and goes at a win or
// loss without any event being sent.
bool FirstLevelHints::Wanted() const {
    const PG03GamePlay* play = PG03GamePlay::gamePlayScript.Get();
    const Manager& flags = Manager::Instance();
    return play && play->currentLevel == 1 && play->levelStarted && !flags.levelComplete && !flags.gameOver &&
           engine::Prefs::GetInt(keys::kHintsSeen) == 0;
}

void FirstLevelHints::ShowHint(int index) {
    hint_ = index;
    // The count restarts here, so a hint reached by the button gets its full time too.
    shownFor_ = 0;
    text->text = Hint(index);
    if (engine::Text* label = buttonLabel.Get()) label->text = index + 1 < kHintCount ? "NEXT" : "GOT IT";
    if (!panel->activeSelf()) panel->SetActive(true);
}

void FirstLevelHints::Close() {
    hint_ = -1;
    if (engine::GameObject* strip = panel.Get(); strip && strip->activeSelf()) strip->SetActive(false);
}

void FirstLevelHints::Next() {
    if (hint_ + 1 >= kHintCount) {
        Dismiss();
        return;
    }
    ShowHint(hint_ + 1);
}

void FirstLevelHints::Dismiss() {
    engine::Prefs::SetInt(keys::kHintsSeen, 1);
    Close();
}

void FirstLevelHints::Update() {
    if (!Wanted()) {
        // Close leaves the stored flag alone, so a strip cut short by a win or loss comes back,
        // from the first hint, the next time level 1 runs.
        if (hint_ >= 0) Close();
        return;
    }
    if (hint_ < 0) {
        ShowHint(0);
        return;
    }
    shownFor_ += engine::Time::deltaTime();
    // The last hint, the bay's, stays until the player closes the strip.
    if (shownFor_ >= secondsEach && hint_ + 1 < kHintCount) ShowHint(hint_ + 1);
}

}  // namespace game
