/*
 * Runs two clocks from each enable: Update fills the bar in scaled time while the StartCountdown
 * coroutine counts down in real time. When the count ends, the coroutine clears coolingDown, which
 * stops the fill, and deactivates the object unless it is the main loading screen.
 */
#include "game/menus/loadingscreen1.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {
namespace {

constexpr float kWaitTime = 10;
constexpr float kCountdownStart = 10;
// Counting from 10 down to 2 in half-second steps takes 4 s.
constexpr float kCountdownEnd = 2;
constexpr float kStepSeconds = 0.5f;
constexpr const char* kMainLoadingName = "MainLoading";

}  // namespace

void loadingscreen1::Describe(engine::TypeBuilder<loadingscreen1>& t) {
    t.field("loadingBar", &loadingscreen1::loadingBar)
        .field("currCountdownValue", &loadingscreen1::currCountdownValue)
        .field("coolingDown", &loadingscreen1::coolingDown)
        .field("waitTime", &loadingscreen1::waitTime)
        .method("StartCountdown", &loadingscreen1::StartCountdown);
}

void loadingscreen1::OnEnable() {
    // Replaces any authored value, and must be set before Update divides by it.
    waitTime = kWaitTime;
    StartCoroutine(StartCountdown());
    coolingDown = true;
    loadingBar->SetFillAmount(0);
}

void loadingscreen1::Update() {
    if (!coolingDown) return;
    // With waitTime 10 this adds 2 / 10 = 0.2 per second, so the bar stands near 0.8 after 4 s at
    // normal time scale.
    loadingBar->SetFillAmount(loadingBar->fillAmount() + (2 / waitTime) * engine::Time::deltaTime());
}

engine::Routine loadingscreen1::StartCountdown() {
    currCountdownValue = kCountdownStart;
    while (currCountdownValue > kCountdownEnd) {
        // Real time: the overlay goes away on time even while the game is paused.
        co_await engine::WaitForSecondsRealtime{kStepSeconds};
        currCountdownValue -= 1;
    }
    if (gameObject().name() != kMainLoadingName) gameObject().SetActive(false);
    coolingDown = false;
}

}  // namespace game
