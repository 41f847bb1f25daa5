#pragma once

#include "game/core/Manager.h"

namespace game::objects {

// True while the running level is neither won, lost nor paused.
inline bool FlagsClear() {
    const Manager& flags = Manager::Instance();
    return !flags.levelComplete && !flags.gameOver && !flags.pause;
}

}  // namespace game::objects
