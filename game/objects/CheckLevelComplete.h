#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Ends a lifter level when the trigger of its object meets a "LifterPoint" marker: the lifter
// freezes, the fly-around camera runs and the result follows six seconds later.
class CheckLevelComplete : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CheckLevelComplete>& t);

    void OnTriggerEnter(engine::Collider& other) override;

private:
    void CheckForComplete();
    void CallLevelComplete();
};

}  // namespace game
