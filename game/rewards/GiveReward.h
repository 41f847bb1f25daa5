#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Pays a coin prize each time its panel is shown.
class GiveReward : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<GiveReward>& t);
    void OnEnable() override;
};

}  // namespace game
