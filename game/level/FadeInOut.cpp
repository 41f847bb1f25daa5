/*
 * Fades a canvas group in, holds it and fades it out again in one coroutine. Awake fetches the
 * group, which must be done before StartFading runs the routine.
 */
#include "game/level/FadeInOut.h"

#include "engine/core/Time.h"

namespace game {
namespace {

constexpr float kFadeInStep = 0.005f;
constexpr float kHold = 0.55f;
constexpr float kFadeOutStep = 0.06f;

}  // namespace

void FadeInOut::Describe(engine::TypeBuilder<FadeInOut>& t) {
    t.field("img", &FadeInOut::img).method("StartFading", &FadeInOut::StartFading).method("Fading", &FadeInOut::Fading);
}

void FadeInOut::Awake() { img = GetComponent<engine::CanvasGroup>(); }

void FadeInOut::StartFading() { StartCoroutine(Fading()); }

engine::Routine FadeInOut::Fading() {
    // Each step moves the alpha by one frame's time, not by the time waited.
    float i = 0;
    img->alpha = 0;
    co_await engine::WaitForSeconds{kFadeInStep};
    while (true) {
        i += engine::Time::deltaTime();
        if (i > 1) break;
        img->alpha = i;
        co_await engine::WaitForSeconds{kFadeInStep};
    }
    co_await engine::WaitForSeconds{kHold};
    i = 1;
    img->alpha = 1;
    co_await engine::WaitForSeconds{kFadeOutStep};
    // A step is one frame's time but the wait spans several frames, which slows the fade: at 60
    // frames a second a 0.06 s wait lasts about 4 frames, so 60 steps take about 4 s.
    while (true) {
        i -= engine::Time::deltaTime();
        if (i < 0) break;
        img->alpha = i;
        co_await engine::WaitForSeconds{kFadeOutStep};
    }
    img->alpha = 0;
}

}  // namespace game
