/*
 * Enters the component classes of level play in the type registry, each under its class name.
 */
#include "game/level/LevelTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/level/BayGuidance.h"
#include "game/level/FadeInOut.h"
#include "game/level/FirstLevelHints.h"
#include "game/level/FocusPause.h"
#include "game/level/PG03GamePlay.h"
#include "game/level/ResultPanel.h"
#include "game/level/TextReading.h"
#include "game/level/Timer.h"
#include "game/level/TouchInputControl.h"

namespace game {

// A lookup by name goes through these strings, so renaming one breaks whatever still asks the
// registry for the old name.
void RegisterLevelTypes(engine::TypeRegistry& registry) {
    registry.Register<PG03GamePlay>("PG03GamePlay");
    registry.Register<BayGuidance>("BayGuidance");
    registry.Register<FirstLevelHints>("FirstLevelHints");
    registry.Register<Timer>("Timer");
    registry.Register<TextReading>("TextReading");
    registry.Register<FadeInOut>("FadeInOut");
    registry.Register<TouchInputControl>("TouchInputControl");
    registry.Register<ResultPanel>("ResultPanel");
    registry.Register<FocusPause>("FocusPause");
}

}  // namespace game
