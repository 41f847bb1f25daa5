#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Clears the ad-loaded flag when it starts and sets it when its object is hidden.
class SetLoadedTrue : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<SetLoadedTrue>& t);

    void Start() override;
    void OnDisable() override;
};

}  // namespace game
