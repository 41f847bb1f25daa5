#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace minigames {

class PrizeWheel;
class TreasureSlot;
class TurnController;

// The four points where a game built on the mini-games takes over: before a turn is played,
// when a prize wheel's spin control is used, when a treasure slot opens and when a game is
// reset with a free turn. A game puts one component derived from this in its scene; without
// one the package runs its own plain rules (free turns only, nothing paid).
class GameHooks : public engine::Behaviour {
public:
    ~GameHooks() override = 0;
    static void Describe(engine::TypeBuilder<GameHooks>& t);

    // Returns the first active hooks component of the loaded scenes, or nullptr.
    static GameHooks* Find();

    // Decides a requested turn: ends in controller.StartTurn(), controller.CancelTurn(), or
    // neither when the turn is refused outright.
    virtual void ValidateTurn(TurnController& controller) = 0;
    // Runs the spin control of a wheel without a turn controller; ends in wheel.PlayTurn()
    // when the spin may go ahead.
    virtual void StartSpin(PrizeWheel& wheel) = 0;
    // Is told that a slot opens, before the package shows its contents.
    virtual void OpenSlot(TreasureSlot& slot) = 0;
    // Runs the free-turn reset of a game; should stop and start it again.
    virtual void ResetGame(TurnController& controller) = 0;
};

}  // namespace minigames
