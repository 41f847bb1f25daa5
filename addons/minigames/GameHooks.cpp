/*
 * Searches for the scene's hooks component on each call, so no pointer is cached here.
 */
#include "addons/minigames/GameHooks.h"

#include "engine/core/Scene.h"

namespace minigames {

GameHooks::~GameHooks() = default;

void GameHooks::Describe(engine::TypeBuilder<GameHooks>& /*t*/) {}

GameHooks* GameHooks::Find() { return engine::FindObjectOfType<GameHooks>(); }

}  // namespace minigames
