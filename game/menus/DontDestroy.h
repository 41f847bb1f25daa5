#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Keeps its object, with its children, alive across scene loads. A scene that creates such
// an object again on every load makes a further copy each time.
class DontDestroy : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<DontDestroy>& t);

    void Awake() override;
};

}  // namespace game
