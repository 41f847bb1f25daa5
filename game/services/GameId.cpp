/*
 * Logs the authored id and stores it in the preferences, replacing any value kept from an earlier
 * run.
 */
#include "game/services/GameId.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"

namespace game {

void GameId::Describe(engine::TypeBuilder<GameId>& t) { t.field("gameid", &GameId::gameid); }

void GameId::Awake() {
    engine::Log::Info(gameid);
    engine::Prefs::SetString(keys::kGameId, gameid);
}

}  // namespace game
