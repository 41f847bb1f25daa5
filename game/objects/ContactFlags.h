#pragma once

#include "game/core/Manager.h"

namespace game::objects {

// True while the running level is neither won, lost nor paused.
inline bool FlagsClear() {
    const Manager& flags = Manager::Instance();
    return !flags.levelComplete && !flags.gameOver && !flags.pause;
}

// True once the running level has been lost. A lost level is never completed afterwards, so
// the rules that begin a win test this first.
inline bool LevelLost() { return Manager::Instance().gameOver; }

// True once the running level is won or lost, its result panel open or about to be: from then
// on nothing in the scene starts another task or outcome.
inline bool OutcomeDecided() {
    const Manager& flags = Manager::Instance();
    return flags.levelComplete || flags.gameOver;
}

}  // namespace game::objects
