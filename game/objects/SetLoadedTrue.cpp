/*
 * Ties a flag shared through Manager to this component's life cycle: Start clears it, OnDisable
 * sets it.
 */
#include "game/objects/SetLoadedTrue.h"

#include "game/core/Manager.h"

namespace game {

void SetLoadedTrue::Describe(engine::TypeBuilder<SetLoadedTrue>& /*t*/) {}

void SetLoadedTrue::Start() { Manager::Instance().adLoaded = false; }

void SetLoadedTrue::OnDisable() { Manager::Instance().adLoaded = true; }

}  // namespace game
