/*
 * Counts a level's remaining time down each frame and writes it to the label as minutes and
 * seconds. Update does this only while the level has started and is not paused, lost or complete;
 * reaching zero sets the shared game-over flag and calls TimeOver. Once ten seconds or less
 * remain, Indicate and White schedule each other half a second apart until one of them finds the
 * game over and stops the alert sound.
 */
#include "game/level/Timer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/core/Manager.h"
#include "game/level/LevelSupport.h"
#include "game/level/PG03GamePlay.h"

namespace game {
namespace {

constexpr float kAlertSeconds = 10.0f;
constexpr float kBlinkHalfPeriod = 0.5f;
constexpr const char* kAlertSound = "TimeAlert";
const engine::Color kRed{1, 0, 0, 1};

// Whole seconds of a time, truncated toward zero and saturated to the 32-bit range (NaN: 0),
// so an authored time of any size shows a number instead of overflowing.
int WholeSeconds(float time) {
    if (std::isnan(time)) return 0;
    // A double holds both int limits exactly, while a float rounds INT_MAX up, so the clamped
    // value is sure to fit the cast.
    const double whole = std::trunc(static_cast<double>(time));
    return static_cast<int>(std::clamp(whole, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

std::string MinutesText(float time) { return std::to_string(WholeSeconds(time) / 60); }

std::string SecondsText(float time) {
    // The remainder keeps the sign of the time and is rounded half away from zero.
    const double rounded = std::round(std::fmod(static_cast<double>(time), 60.0));
    // An infinite time has no remainder: fmod gives NaN, which is caught here before the integer
    // cast.
    if (!std::isfinite(rounded)) return "0";
    return std::to_string(static_cast<long long>(rounded));
}

}  // namespace

void Timer::Describe(engine::TypeBuilder<Timer>& t) {
    t.field("timerText", &Timer::timerText)
        .field("time", &Timer::time)
        .readonly("once", &Timer::once_)
        .method("Indicate", &Timer::Indicate)
        .method("White", &Timer::White);
}

// For 200.4 the whole part 200 gives 3 minutes and the remainder 20.4 rounds to 20, so the text is
// "3:20".
std::string Timer::Display(float seconds) { return MinutesText(seconds) + ":" + SecondsText(seconds); }

void Timer::Start() { once = false; }

void Timer::Update() {
    const Manager& flags = Manager::Instance();
    if (!PG03GamePlay::gamePlayScript->levelStarted || flags.pause || flags.gameOver || flags.levelComplete) return;
    minutes = MinutesText(time);
    seconds = SecondsText(time);
    timerText->text = minutes + ":" + seconds;
    time -= engine::Time::deltaTime();
    // The flag set here makes the guard at the top return on later frames, so TimeOver is not
    // repeated while the flag stays set.
    if (time <= 0) {
        Manager::Instance().gameOver = true;
        PG03GamePlay::gamePlayScript->TimeOver();
    }
    // The latch starts a single blink chain; without it every frame under ten seconds would start
    // another.
    if (time <= kAlertSeconds && !once) {
        once = true;
        Indicate();
        level::PlaySceneAudio(kAlertSound);
    }
}

void Timer::Indicate() {
    timerText->color = kRed;
    if (Manager::Instance().gameOver) {
        level::StopSceneAudio(kAlertSound);
        return;
    }
    Invoke("White", kBlinkHalfPeriod);
}

void Timer::White() {
    timerText->color = engine::Color::White();
    if (Manager::Instance().gameOver) {
        level::StopSceneAudio(kAlertSound);
        return;
    }
    Invoke("Indicate", kBlinkHalfPeriod);
}

}  // namespace game
