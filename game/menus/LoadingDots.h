#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Three dots, the first three children of its object, that appear one by one every 0.3 s of
// scaled time and vanish together; the first dot always shows.
class LoadingDots : public engine::Behaviour {
public:
    int counter = 0;

    static void Describe(engine::TypeBuilder<LoadingDots>& t);

    // Shows the second dot and starts the cycle.
    void Start() override;

private:
    void Load();
};

}  // namespace game
