/*
 * Enters the component classes of the level objects into the type registry, each under a string
 * that equals its class name. The strings are literals separate from the C++ identifiers, so
 * renaming a class leaves its registered name unchanged, while editing a string changes the name
 * that lookups have to use.
 */
#include "game/objects/ObjectsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/objects/BUTTON.h"
#include "game/objects/BlinkEffect.h"
#include "game/objects/CameraRotateEffect.h"
#include "game/objects/CameraRotateEffect2.h"
#include "game/objects/CheckCarSwitchBtn.h"
#include "game/objects/CheckLevelComplete.h"
#include "game/objects/CollisionScript.h"
#include "game/objects/FanRotate.h"
#include "game/objects/MyTouchPad.h"
#include "game/objects/OnFreeLook.h"
#include "game/objects/ParkingBar.h"
#include "game/objects/ParticlesOnOff.h"
#include "game/objects/PointerDownCheck.h"
#include "game/objects/Rotate.h"
#include "game/objects/SetCarPos.h"
#include "game/objects/SetLoadedTrue.h"
#include "game/objects/TexRepeat.h"

namespace game {

// Each class is passed as a template argument, so a new component needs its header included above
// as well as its own line here. No line uses the result of another.
void RegisterObjectsTypes(engine::TypeRegistry& registry) {
    registry.Register<ParkingBar>("ParkingBar");
    registry.Register<CollisionScript>("CollisionScript");
    registry.Register<CheckLevelComplete>("CheckLevelComplete");
    registry.Register<CheckCarSwitchBtn>("CheckCarSwitchBtn");
    registry.Register<PointerDownCheck>("PointerDownCheck");
    registry.Register<MyTouchPad>("MyTouchPad");
    registry.Register<OnFreeLook>("OnFreeLook");
    registry.Register<CameraRotateEffect>("CameraRotateEffect");
    registry.Register<CameraRotateEffect2>("CameraRotateEffect2");
    registry.Register<BUTTON>("BUTTON");
    registry.Register<FanRotate>("FanRotate");
    registry.Register<Rotate>("Rotate");
    registry.Register<TexRepeat>("TexRepeat");
    registry.Register<BlinkEffect>("BlinkEffect");
    registry.Register<ParticlesOnOff>("ParticlesOnOff");
    registry.Register<SetCarPos>("SetCarPos");
    registry.Register<SetLoadedTrue>("SetLoadedTrue");
}

}  // namespace game
