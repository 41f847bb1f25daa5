#pragma once

#include <functional>

#include "addons/minigames/Collider2D.h"
#include "engine/core/Array.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace minigames {

// Runs the turns of one mini-game: a number of free turns granted when the game starts, the
// game's sector colliders, whether it is a star wheel, the panel shown when the turns are used
// up, and whether the game is playing. A mini-game asks for a turn with RequestTurn; the
// scene's GameHooks (or the plain rule) validate it, and StartTurn then runs the mini-game's
// part of the turn.
class TurnController : public engine::Behaviour {
public:
    int initialFreeTurns = 3;  // authored
    int freeTurns = 0;
    int paidTurns = 0;
    engine::Array<engine::Ref<Collider2D>> sectorColliders;  // authored
    bool isStarWheel = false;                                  // authored
    engine::Ref<engine::GameObject> notEnoughTriesPanel;       // authored
    bool isPlaying = false;
    float sectorsOffSeconds = 4.5f;  // how long the plain rule keeps the sectors off
    engine::Ref<engine::Text> turnsText;  // optional label showing the free turns left
    engine::Event onTurnStarted;
    engine::Event onTurnCancelled;
    engine::Event onGameStarted;
    engine::Event onGameStopped;

    static void Describe(engine::TypeBuilder<TurnController>& t);

    // Starts the game.
    void Start() override;

    // Asks for a turn that plays nothing beyond the controller's own events (a button).
    void PlayTurn();
    // Asks for a turn; `play` runs when the turn starts and is dropped otherwise.
    void RequestTurn(std::function<void()> play);
    // Announces the turn and runs the mini-game's part of it.
    void StartTurn();
    // Drops the requested turn and announces the cancel.
    void CancelTurn();
    // Takes one free turn, or counts a paid one when none is left.
    void TakeTurn();
    // Shows the not-enough-tries panel.
    void ShowNotEnoughTries();
    // Switches every sector collider off or on.
    void DisableSectors();
    void EnableSectors();
    // Grants the initial free turns and starts playing.
    void StartGame();
    // Stops playing.
    void StopGame();
    // The free-turn control: restarts this game when it is the one on screen.
    void ResetGame();

    // The plain rules used when the scene has no GameHooks.
    void PlainValidation();
    void PlainReset();

private:
    void ShowTurns();

    std::function<void()> pendingTurn_;
};

}  // namespace minigames
