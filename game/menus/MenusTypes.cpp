/*
 * Pairs each menu component class with the text name under which the type registry knows it. The
 * list holds names only: the fields and methods of a type are set out in its own Describe, as
 * LoadingDots does for its counter and its Load method.
 */
#include "game/menus/MenusTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/menus/DontDestroy.h"
#include "game/menus/LevelController_OZ.h"
#include "game/menus/LevelRecordLabels.h"
#include "game/menus/LoadingDots.h"
#include "game/menus/MainMenu_OZ.h"
#include "game/menus/MiniGameIndex.h"
#include "game/menus/MoreGames.h"
#include "game/menus/NativeShareScrript.h"
#include "game/menus/PanelSwitch.h"
#include "game/menus/PopUp.h"
#include "game/menus/RateUS.h"
#include "game/menus/ScaleBtnEffect.h"
#include "game/menus/SceneButton.h"
#include "game/menus/ScaleIt.h"
#include "game/menus/SetLoadingOn.h"
#include "game/menus/fpsDisplay.h"
#include "game/menus/loadingscreen1.h"
#include "game/menus/sliderloading.h"

namespace game {

// This has to run before a menu component is looked up by name. A new component needs its header
// included above and a line here.
void RegisterMenusTypes(engine::TypeRegistry& registry) {
    registry.Register<MainMenu_OZ>("MainMenu_OZ");
    registry.Register<LevelController_OZ>("LevelController_OZ");
    registry.Register<LevelRecordLabels>("LevelRecordLabels");
    registry.Register<LoadingDots>("LoadingDots");
    registry.Register<sliderloading>("sliderloading");
    registry.Register<loadingscreen1>("loadingscreen1");
    registry.Register<SetLoadingOn>("SetLoadingOn");
    // The registered name follows the spelling of the class, which differs from that of its
    // header; changing the string changes the name that lookups must use.
    registry.Register<NativeShareScrript>("NativeShareScrript");
    registry.Register<ScaleBtnEffect>("ScaleBtnEffect");
    registry.Register<ScaleIt>("ScaleIt");
    registry.Register<PopUp>("PopUp");
    registry.Register<RateUS>("RateUS");
    registry.Register<MoreGames>("MoreGames");
    registry.Register<MiniGameIndex>("MiniGameIndex");
    registry.Register<fpsDisplay>("fpsDisplay");
    registry.Register<DontDestroy>("DontDestroy");
    registry.Register<PanelSwitch>("PanelSwitch");
    registry.Register<SceneButton>("SceneButton");
}

}  // namespace game
