#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Gives its renderer's own material copy the body colour held by the game flags when it
// first shows.
class AssignCarColor : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<AssignCarColor>&) {}
    void Start() override;
};

}  // namespace game
