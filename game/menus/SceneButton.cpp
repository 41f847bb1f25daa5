/*
 * Passes the authored scene name to the engine's loader when a button binding calls LoadScene.
 */
#include "game/menus/SceneButton.h"

#include "engine/core/Engine.h"

namespace game {

void SceneButton::Describe(engine::TypeBuilder<SceneButton>& t) {
    t.field("sceneName", &SceneButton::sceneName).method("LoadScene", &SceneButton::LoadScene);
}

void SceneButton::LoadScene() { engine::LoadScene(sceneName); }

}  // namespace game
