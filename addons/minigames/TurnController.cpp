/*
 * Guards each turn behind a validation step and keeps the turn counts. RequestTurn stores what the
 * turn should do, then lets the hooks or the plain rule decide; StartTurn runs the stored
 * callback, while CancelTurn discards it. The decision has to come before RequestTurn returns,
 * since the callback is dropped then. Starting a game refills the free turns and tells the
 * listeners.
 */
#include "addons/minigames/TurnController.h"

#include <string>
#include <utility>

#include "addons/minigames/GameHooks.h"
#include "engine/core/GameObject.h"

namespace minigames {

void TurnController::Describe(engine::TypeBuilder<TurnController>& t) {
    t.field("initialFreeTurns", &TurnController::initialFreeTurns)
        .field("freeTurns", &TurnController::freeTurns)
        .field("paidTurns", &TurnController::paidTurns)
        .field("sectorColliders", &TurnController::sectorColliders)
        .field("isStarWheel", &TurnController::isStarWheel)
        .field("notEnoughTriesPanel", &TurnController::notEnoughTriesPanel)
        .field("isPlaying", &TurnController::isPlaying)
        .field("sectorsOffSeconds", &TurnController::sectorsOffSeconds)
        .field("turnsText", &TurnController::turnsText)
        .field("onTurnStarted", &TurnController::onTurnStarted)
        .field("onTurnCancelled", &TurnController::onTurnCancelled)
        .field("onGameStarted", &TurnController::onGameStarted)
        .field("onGameStopped", &TurnController::onGameStopped)
        .method("PlayTurn", &TurnController::PlayTurn)
        .method("StartTurn", &TurnController::StartTurn)
        .method("CancelTurn", &TurnController::CancelTurn)
        .method("DisableSectors", &TurnController::DisableSectors)
        .method("EnableSectors", &TurnController::EnableSectors)
        .method("StartGame", &TurnController::StartGame)
        .method("StopGame", &TurnController::StopGame)
        .method("ResetGame", &TurnController::ResetGame);
}

void TurnController::Start() { StartGame(); }

void TurnController::PlayTurn() { RequestTurn({}); }

void TurnController::RequestTurn(std::function<void()> play) {
    pendingTurn_ = std::move(play);
    // Whatever the validation decides, a turn it neither started nor cancelled is dropped.
    struct DropPending {
        std::function<void()>& pending;
        // As a destructor this runs on each way out of RequestTurn, exceptions included, so a
        // refused turn cannot be played by a later StartTurn.
        ~DropPending() { pending = {}; }
    } drop{pendingTurn_};
    if (GameHooks* hooks = GameHooks::Find()) {
        hooks->ValidateTurn(*this);
    } else {
        PlainValidation();
    }
}

void TurnController::StartTurn() {
    // Taken out of the member first, so a second StartTurn, even one made by a listener, cannot
    // play the same turn twice.
    std::function<void()> play = std::exchange(pendingTurn_, {});
    onTurnStarted.Invoke();
    if (play) play();
}

void TurnController::CancelTurn() {
    pendingTurn_ = {};
    onTurnCancelled.Invoke();
}

void TurnController::TakeTurn() {
    // Plain validation comes here only with a free turn left, so paidTurns rises only through
    // other callers.
    if (freeTurns > 0) {
        --freeTurns;
    } else {
        ++paidTurns;
    }
    ShowTurns();
}

void TurnController::ShowNotEnoughTries() { notEnoughTriesPanel->SetActive(true); }

void TurnController::DisableSectors() {
    for (const engine::Ref<Collider2D>& sector : sectorColliders) sector->SetEnabled(false);
}

void TurnController::EnableSectors() {
    for (const engine::Ref<Collider2D>& sector : sectorColliders) sector->SetEnabled(true);
}

void TurnController::StartGame() {
    freeTurns = initialFreeTurns;
    paidTurns = 0;
    isPlaying = true;
    ShowTurns();
    // Raised last, so listeners such as the treasure hunt find the counts and isPlaying already
    // set.
    onGameStarted.Invoke();
}

void TurnController::StopGame() {
    isPlaying = false;
    // Stopping also discards a turn still being validated, so it cannot start afterwards.
    pendingTurn_ = {};
    onGameStopped.Invoke();
}

void TurnController::ResetGame() {
    // The free-turn control is bound to every game's controller; only the one on screen acts.
    if (!isActiveAndEnabled()) return;
    if (GameHooks* hooks = GameHooks::Find()) {
        hooks->ResetGame(*this);
    } else {
        PlainReset();
    }
}

void TurnController::PlainValidation() {
    if (freeTurns < 1) {
        ShowNotEnoughTries();
        DisableSectors();
        return;
    }
    DisableSectors();
    // PrizeWheel::IsBusy asks for this timer by the same name, which holds off further spins until
    // the sectors return.
    Invoke("EnableSectors", sectorsOffSeconds);
    // A stopped game cancels the turn without charging it, though the sectors still go off for the
    // set time.
    if (!isPlaying) {
        CancelTurn();
        return;
    }
    // Charged before the turn starts, so onTurnStarted listeners see the new count: 3 free turns
    // have become 2.
    TakeTurn();
    StartTurn();
}

void TurnController::PlainReset() {
    // Stopping first lets onGameStopped listeners see the old counts before StartGame overwrites
    // them.
    StopGame();
    StartGame();
}

void TurnController::ShowTurns() {
    if (engine::Text* label = turnsText.Get()) label->text = "Free turns: " + std::to_string(freeTurns);
}

}  // namespace minigames
