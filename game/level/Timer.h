#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

// The level countdown on the countdown display: counts the remaining seconds down while the
// level runs, shows them as minutes and seconds, blinks red and white with an alert sound in
// the last ten seconds and ends the level with the time-out outcome at zero.
class Timer : public engine::Behaviour {
public:
    engine::Ref<engine::Text> timerText;
    float time = 0;

    static void Describe(engine::TypeBuilder<Timer>& t);

    void Start() override;
    // Runs one countdown step.
    void Update() override;

    // Returns the display of a remaining time: whole minutes, a colon, the remainder's
    // seconds rounded to a whole number, without leading zeros ("6:0", "3:20", "2:5").
    static std::string Display(float seconds);

private:
    void Indicate();
    void White();
    bool once_() const { return once; }

    bool once = false;
    std::string minutes;
    std::string seconds;
};

}  // namespace game
