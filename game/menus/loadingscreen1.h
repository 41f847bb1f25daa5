#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace game {

// A loading overlay whose bar gains a fifth per second of scaled time and which hides itself
// after 4 s of real time, unless its object is the main loading screen ("MainLoading"), which
// stays and only stops its bar.
class loadingscreen1 : public engine::Behaviour {
public:
    engine::Ref<engine::Image> loadingBar;
    float currCountdownValue = 10;
    bool coolingDown = false;
    float waitTime = 0;

    static void Describe(engine::TypeBuilder<loadingscreen1>& t);

    // Restarts from an empty bar and a fresh countdown.
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine StartCountdown();
};

}  // namespace game
