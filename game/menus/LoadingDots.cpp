/*
 * Cycles three child dots by having Load reschedule itself every 0.3 seconds, with counter holding
 * the index of the next child to show.
 */
#include "game/menus/LoadingDots.h"

#include "engine/core/GameObject.h"

namespace game {
namespace {

constexpr int kDots = 3;
constexpr float kStepSeconds = 0.3f;

}  // namespace

void LoadingDots::Describe(engine::TypeBuilder<LoadingDots>& t) {
    t.field("counter", &LoadingDots::counter).method("Load", &LoadingDots::Load);
}

void LoadingDots::Start() {
    counter = 1;
    Load();
}

void LoadingDots::Load() {
    engine::Transform& dots = transform();
    // After child 2 the later two dots hide and the count returns to child 0, which is never
    // hidden here.
    if (counter == kDots) {
        dots.GetChild(1).gameObject().SetActive(false);
        dots.GetChild(2).gameObject().SetActive(false);
        counter = 0;
    }
    dots.GetChild(counter).gameObject().SetActive(true);
    ++counter;
    Invoke("Load", kStepSeconds);
}

}  // namespace game
