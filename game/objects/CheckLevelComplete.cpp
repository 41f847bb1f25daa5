/*
 * Turns contact with a "LifterPoint" marker into a finished level. CheckForComplete claims the
 * outcome in Manager, stops the truck's animator and sound and switches cameras; after the delay
 * CallLevelComplete reports the result to the level controller.
 */
#include "game/objects/CheckLevelComplete.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/Manager.h"
#include "game/level/LevelSupport.h"
#include "game/level/PG03GamePlay.h"
#include "game/objects/ContactFlags.h"

namespace game {
namespace {

constexpr float kShotSeconds = 6.0f;

}  // namespace

void CheckLevelComplete::Describe(engine::TypeBuilder<CheckLevelComplete>& t) {
    t.method("CheckForComplete", &CheckLevelComplete::CheckForComplete)
        .method("CallLevelComplete", &CheckLevelComplete::CallLevelComplete);
}

void CheckLevelComplete::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("LifterPoint")) CheckForComplete();
}

void CheckLevelComplete::CheckForComplete() {
    engine::Log::Debug("complete");
    Manager& flags = Manager::Instance();
    if (flags.levelComplete || objects::LevelLost()) return;
    // Set before the shot starts, so another marker contact during the six seconds returns above
    // and cannot schedule a second result.
    flags.levelComplete = true;
    PG03GamePlay& play = *PG03GamePlay::gamePlayScript;
    play.mCam->SetActive(false);
    level::SetAnimatorEnabledOn(*play.dummyTruck, false);
    level::StopSceneAudio("LifterSound");
    play.dummyTruck->Child("RotateCam").SetActive(true);
    Invoke("CallLevelComplete", kShotSeconds);
    play.HideControlles();
}

// Fetches the controller again when the delay ends instead of keeping a reference through the
// shot.
void CheckLevelComplete::CallLevelComplete() { PG03GamePlay::gamePlayScript->LevelComplete(); }

}  // namespace game
