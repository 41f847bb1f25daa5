/*
 * Loads the scene given by kFirstSceneIndex whenever its LoadScene method, registered by name, is
 * called.
 */
#include "game/menus/MiniGameIndex.h"

#include "engine/core/Engine.h"
#include "game/core/SceneNames.h"

namespace game {

void MiniGameIndex::Describe(engine::TypeBuilder<MiniGameIndex>& t) {
    t.method("LoadScene", &MiniGameIndex::LoadScene);
}

void MiniGameIndex::LoadScene() { engine::LoadScene(scenes::kFirstSceneIndex); }

}  // namespace game
