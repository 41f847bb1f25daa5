/*
 * Marks its object to survive scene loads as soon as it awakes.
 */
#include "game/menus/DontDestroy.h"

#include "engine/core/GameObject.h"

namespace game {

void DontDestroy::Describe(engine::TypeBuilder<DontDestroy>&) {}

void DontDestroy::Awake() { engine::DontDestroyOnLoad(gameObject()); }

}  // namespace game
