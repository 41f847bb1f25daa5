/*
 * Ends a level in one of two ways. Update fills the bar and, once full, calls the level script's
 * LevelComplete directly; StartFading counts tasks in the level script's taskCounter and,
 * depending on the level, hands over to the lifter or starts the closing shot, which calls
 * LevelComplete after a delay. Both ways consult the outcome flags in Manager, so a decided level
 * is not completed again from here.
 */
#include "game/objects/ParkingBar.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/core/Keys.h"
#include "game/core/Manager.h"
#include "game/level/FadeInOut.h"
#include "game/level/LevelSupport.h"
#include "game/level/PG03GamePlay.h"
#include "game/objects/ContactFlags.h"

namespace game {
namespace {

constexpr float kHandOverDelay = 1.1f;
constexpr float kShotSeconds = 6.0f;

engine::Image& ImageOn(engine::GameObject& object) {
    auto* image = object.GetComponent<engine::Image>();
    if (!image) throw engine::MissingReference(object.Path() + " has no Image");
    return *image;
}

// Returns the model of car `carNumber` (1-based, as saved) in a group of display car models.
// The number comes from the preference store, so any value is checked before it is used.
engine::GameObject& CarModelIn(const engine::GameObject& group, int carNumber) {
    // With three models, numbers 1 to 3 pass and 3 selects child index 2; 0 or 4 throws.
    if (carNumber < 1 || carNumber > group.childCount()) {
        throw engine::MissingReference(group.Path() + " has no model for car " + std::to_string(carNumber));
    }
    return group.GetChild(carNumber - 1);
}

}  // namespace

// The strings given to Invoke in this class, "CheckForNextTask" and "CallLevelComplete", are
// registered here as method names; keep both places in step.
void ParkingBar::Describe(engine::TypeBuilder<ParkingBar>& t) {
    t.field("speed", &ParkingBar::speed)
        .field("fill", &ParkingBar::fill)
        .field("inner", &ParkingBar::inner)
        .field("once", &ParkingBar::once)
        .method("StartFading", &ParkingBar::StartFading)
        .method("CheckForNextTask", &ParkingBar::CheckForNextTask)
        .method("CheckForComplete", &ParkingBar::CheckForComplete)
        .method("CallLevelComplete", &ParkingBar::CallLevelComplete);
}

void ParkingBar::OnEnable() {
    fill = 0;
    inner->transform().SetLocalScale({0, 1, 1});
    once = false;
}

void ParkingBar::Update() {
    if (once) return;
    // A level has one outcome: a vehicle left standing in the zone after a crash, a time-out
    // or a win (a car handed back behind the result panel) neither wins nor wins again.
    if (objects::OutcomeDecided()) return;
    // Tested before the fill is advanced, so completion comes one update after the bar reaches 1.
    // At speed 0.5 and frames of 0.5 s, four updates fill it and the fifth completes the level.
    if (fill >= 1.0f) {
        fill = 1.0f;
        inner->transform().SetLocalScale({1, 1, 1});
        once = true;
        PG03GamePlay& play = *PG03GamePlay::gamePlayScript;
        level::SetKinematic(*play.mainPlayer, true);
        engine::Log::Debug("Sucess");
        play.LevelComplete();
        return;
    }
    fill += speed * engine::Time::deltaTime();
    inner->transform().SetLocalScale({fill, 1, 1});
}

void ParkingBar::StartFading() {
    PG03GamePlay& play = *PG03GamePlay::gamePlayScript;
    // Counted before the switch, so the first finished task is seen as 1.
    play.taskCounter += 1;
    switch (play.currentLevel) {
    case 1:
        if (play.taskCounter == 1) {
            play.fadeScript->StartFading();
            Invoke("CheckForNextTask", kHandOverDelay);
        } else if (play.taskCounter == 2) {
            // The counter is 2 here, so this call only empties the bar and hands nothing over.
            CheckForNextTask();
        }
        break;
    case 2:
        if (play.taskCounter == 1) {
            play.fadeScript->StartFading();
            Invoke("CheckForNextTask", kHandOverDelay);
        }
        break;
    case 3:
    case 4:
    case 5:
        CheckForComplete();
        break;
    default:
        break;
    }
}

void ParkingBar::CheckForNextTask() {
    inner->transform().SetLocalScale({0, 1, 1});
    PG03GamePlay& play = *PG03GamePlay::gamePlayScript;
    // A delayed call sees the counter as it is when it runs, not when it was scheduled; a second
    // task counted in between cancels the hand-over.
    if (play.taskCounter != 1) return;
    if (play.currentLevel == 1) {
        // An unusable saved car number throws here, before the controls change.
        CarModelIn(*play.dummyLifterCars[4], engine::Prefs::GetInt(keys::kCustomCar1)).SetActive(true);
        play.ChangeControllesToLifter();
    } else if (play.currentLevel == 2) {
        CarModelIn(*play.dummyLifterCars[5], engine::Prefs::GetInt(keys::kCustomCar2)).SetActive(true);
        play.lifterIndicationCollider2->SetActive(true);
        play.mainPlayer->SetActive(false);
        play.ChangeControllesToLifter();
    }
}

void ParkingBar::CheckForComplete() {
    Manager& flags = Manager::Instance();
    if (flags.levelComplete || objects::LevelLost()) return;
    // Set now although LevelComplete runs only 6 seconds later: during the shot, repeated calls
    // return above and Update stops filling.
    flags.levelComplete = true;
    PG03GamePlay& play = *PG03GamePlay::gamePlayScript;
    play.mCam->SetActive(false);
    const int level = play.currentLevel;
    const bool onTruck = level == 1 || level == 2 || level == 7 || level == 8;
    engine::GameObject& anchor = onTruck ? *play.dummyTruck : *play.mainPlayer;
    anchor.Child("RotateCam").SetActive(true);
    Invoke("CallLevelComplete", kShotSeconds);
    play.HideControlles();
    // Only the images are switched off; this method leaves the object itself active while the
    // delayed call is pending.
    ImageOn(gameObject()).SetEnabled(false);
    ImageOn(gameObject().GetChild(0).GetChild(0)).SetEnabled(false);
}

void ParkingBar::CallLevelComplete() { PG03GamePlay::gamePlayScript->LevelComplete(); }

}  // namespace game
