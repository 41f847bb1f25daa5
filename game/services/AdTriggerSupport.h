#pragma once

#include "engine/core/Routine.h"
#include "game/services/BannerPostion.h"
#include "game/services/VarloAds.h"

namespace game {

// What the scene ad triggers share: reaching the facade with a placement written into it.
class AdTriggerSupport {
public:
    // Returns the facade with `placement` written into its SceneIndex, or nullptr when the
    // scene has none (the trigger then does nothing).
    static VarloAds* Facade(int placement);
    // Returns the facade as it is, without writing a placement; nullptr when there is none.
    static VarloAds* Facade();
    // Requests the big banner the position names.
    static void ShowBigBanner(VarloAds& ads, BannerPostion position);
    // Runs the icon enable or disable work of the icon placeholder, when one is active.
    static void IconEnableWork();
    static void IconDisableWork();
    // The refresh cycle of an ad icon, for ever: hidden after `shownSeconds` (the placement, read
    // afresh each time, written into the facade), shown again `hiddenSeconds` later. Run it as a
    // routine of the component on `icon` that owns `placement`, so it stops before either goes.
    static engine::Routine IconCycle(engine::GameObject& icon, const int& placement, float shownSeconds, float hiddenSeconds);
};

}  // namespace game
