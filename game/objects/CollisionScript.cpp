/*
 * Turns the object's physics contacts into level outcomes. Water and hits on "TrafficCar" or
 * "Public" objects set gameOver and end the level at once; "Finish" sets levelComplete for the
 * object held in heli, with the result following after a camera shot. Each of these paths checks
 * FlagsClear and sets its flag in Manager before it calls the level controller.
 */
#include "game/objects/CollisionScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/platform/Platform.h"
#include "game/core/Manager.h"
#include "game/level/PG03GamePlay.h"
#include "game/objects/ContactFlags.h"

namespace game {
namespace {

constexpr float kShotSeconds = 6.0f;

}  // namespace

void CollisionScript::Describe(engine::TypeBuilder<CollisionScript>& t) {
    t.method("CallLevelComplete", &CollisionScript::CallLevelComplete);
}

void CollisionScript::OnTriggerEnter(engine::Collider& other) {
    const std::string& tag = other.gameObject().tag();
    if (tag == "Water") {
        // Checked ahead of the sound, so a refused contact makes no splash either.
        if (!objects::FlagsClear()) return;
        // The water volume carries the splash (optional scenery: without one, no sound).
        if (auto* splash = other.gameObject().GetComponent<engine::AudioSource>()) splash->Play();
        Manager::Instance().gameOver = true;
        PG03GamePlay::gamePlayScript->GameOver();
    } else if (tag == "Finish") {
        PG03GamePlay& play = *PG03GamePlay::gamePlayScript;
        // Other objects do not finish by touching the marker; for them OnTriggerStay shows the
        // parking bar instead.
        if (play.heli.Get() != &gameObject() || !objects::FlagsClear()) return;
        engine::Log::Debug("completed");
        // Raised at the start of the shot, six seconds before CallLevelComplete reports the
        // result.
        Manager::Instance().levelComplete = true;
        play.heliCam->SetActive(false);
        play.mainPlayer->Child("RotateCam").SetActive(true);
        play.HideControlles();
        Invoke("CallLevelComplete", kShotSeconds);
    }
}

void CollisionScript::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Finish")) return;
    // This callback repeats while the overlap lasts, so without the check the bar would reappear
    // after the level is decided.
    if (objects::OutcomeDecided()) return;
    engine::GameObject& bar = *PG03GamePlay::gamePlayScript->parkingBar;
    if (!bar.activeSelf()) bar.SetActive(true);
}

void CollisionScript::OnTriggerExit(engine::Collider& /*other*/) {
    // Leaving any trigger volume hides the bar and loses its progress.
    PG03GamePlay::gamePlayScript->parkingBar->SetActive(false);
}

void CollisionScript::OnCollisionEnter(engine::Collision& collision) {
    const std::string& tag = collision.gameObject->tag();
    if (tag != "TrafficCar" && tag != "Public") {
        // Scenery ends nothing; the bump still counts against the level's stars.
        if (PG03GamePlay* play = PG03GamePlay::gamePlayScript.Get()) play->NoteContact(gameObject(), collision);
        return;
    }
    // Returning here keeps later hits from vibrating the device or calling GameOver again.
    if (!objects::FlagsClear()) return;
    Manager::Instance().gameOver = true;
    engine::Platform::Vibrate();
    PG03GamePlay::gamePlayScript->GameOver();
}

void CollisionScript::CallLevelComplete() { PG03GamePlay::gamePlayScript->LevelComplete(); }

}  // namespace game
