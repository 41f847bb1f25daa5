#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Publishes the file-name prefix of the shipped consent pictures, splash and privacy text
// under "GameId", at creation, so that it precedes the scene-start work of its scene.
class GameId : public engine::Behaviour {
public:
    std::string gameid;  // authored

    static void Describe(engine::TypeBuilder<GameId>& t);

    void Awake() override;
};

}  // namespace game
