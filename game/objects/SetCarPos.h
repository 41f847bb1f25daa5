#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Puts a car model back at height 1.3 whenever it is hidden, so it stands right when shown.
class SetCarPos : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<SetCarPos>& t);

    void OnDisable() override;
};

}  // namespace game
