#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// A banner that grows in each time it is shown and hides itself 4 s later.
class ScaleIt : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ScaleIt>& t);

    void OnEnable() override;
    // Leaves the banner at the start state of its next showing.
    void OnDisable() override;

private:
    void FalseIt();
};

}  // namespace game
