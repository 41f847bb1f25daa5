#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Array.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/ui/Slider.h"
#include "game/level/LevelSupport.h"
#include "game/level/LevelTable.h"
#include "game/level/StarRating.h"

namespace engine {
class Animator;
struct Collision;
}

namespace game {

class Timer;
class FadeInOut;

// The gameplay scene's controller. It turns the one world of every level into level N when
// the scene starts (staging), switches between car, lifter and helicopter control, starts the
// level when the briefing closes, and owns the outcomes: pause, resume, win, loss, time-out
// and the panel actions that leave the level.
class PG03GamePlay : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Caminfo;
    engine::Ref<engine::GameObject> mCam;
    engine::Ref<engine::GameObject> heliCam;
    engine::Ref<engine::GameObject> lifterCam;
    engine::Ref<engine::GameObject> touchPad;
    engine::Ref<engine::GameObject> map;
    engine::Ref<engine::GameObject> controlBt;
    engine::Ref<engine::GameObject> carSwitchButton;
    engine::Ref<engine::GameObject> lifterIndicationCollider;
    engine::Ref<engine::GameObject> lifterIndicationCollider2;
    engine::Ref<engine::GameObject> lifterIndicationCollider3;
    engine::Ref<engine::GameObject> heliUI;
    engine::Ref<engine::GameObject> lifterSlider;
    engine::Ref<engine::GameObject> mainPlayer;
    engine::Ref<engine::GameObject> truck;
    engine::Ref<engine::GameObject> heli;
    engine::Ref<engine::GameObject> guards;
    engine::Ref<engine::GameObject> heliTraffic;
    engine::Ref<engine::GameObject> shipTraffic;
    engine::Ref<engine::GameObject> dummyTruck;
    engine::Ref<engine::GameObject> dummyHeli;
    engine::Ref<engine::GameObject> parkingPoint;
    engine::Ref<engine::GameObject> water;
    engine::Ref<engine::GameObject> rain;
    engine::Ref<engine::GameObject> normalLight;
    engine::Ref<engine::GameObject> rainLight;
    engine::Ref<engine::GameObject> parkingBar;
    engine::Ref<engine::GameObject> storyPanel;
    engine::Ref<engine::GameObject> storyPanel1;
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::GameObject> gameOverPanel;
    engine::Ref<engine::GameObject> timeOverPanel;
    engine::Ref<engine::GameObject> levelCompletePanel;
    engine::Ref<engine::GameObject> gameCompletePanel;
    engine::Ref<engine::GameObject> Timebg;
    engine::Ref<engine::GameObject> pause;
    engine::Array<engine::Ref<engine::GameObject>> levelHurdles;
    engine::Array<engine::Ref<engine::GameObject>> cars;
    engine::Array<engine::Ref<engine::GameObject>> dummyLifterCars;
    engine::Array<engine::Ref<engine::GameObject>> lifterPoints;
    engine::Array<engine::Ref<engine::GameObject>> varloIcnAd;
    engine::Array<engine::Ref<engine::GameObject>> clselvel;
    std::shared_ptr<engine::Material> normal;
    std::shared_ptr<engine::Material> rainSky;
    engine::Array<std::shared_ptr<engine::Material>> tyreMats;
    engine::Ref<engine::Animator> lifterAnimator;
    engine::Ref<engine::Slider> slider;
    int currentLevel = 0;
    int taskCounter = 0;
    bool levelStarted = false;
    bool carControllesOn = false;
    bool lifterControllesOn = false;
    engine::Ref<Timer> timerScript;
    engine::Ref<FadeInOut> fadeScript;

    // The live controller of the gameplay scene; empty (and stale-safe) when none is live.
    inline static engine::Ref<PG03GamePlay> gamePlayScript;

    static void Describe(engine::TypeBuilder<PG03GamePlay>& t);

    void Awake() override;
    // Stages the level named by "CurrentLevel".
    void Start() override;
    // Turns the storm sky while it is the scene's sky; puts a player's vehicle that has fallen
    // out of the world back at the level's start.
    void Update() override;

    // Close the briefing of a car level / a lifter level and start the level.
    void StartLevel();
    void StartLevel1();

    // Hide and show the on-screen controls of the mode in force.
    void HideControlles();
    void ShowControlles();
    // Switch from driving to the lifter and back.
    void ChangeControllesToLifter();
    void ChangeControllesToCar();
    // Has no effect.
    void ChangeControlles();
    // Sets the lifter's direction from the slider.
    void LifterController();
    // Puts the player's vehicle back at the level's start.
    void Respawn();

    // Pause holds the player's vehicle and resume hands back the motion it had. Neither acts
    // once the level is won or lost.
    void Pause();
    void Resume();
    // The three outcomes: the first to open its panel is the level's one outcome, and later
    // calls do nothing.
    void LevelComplete();
    void GameOver();
    void TimeOver();
    void Replay();
    void NextLevel();
    void SelectVehicle();
    void GotoMenu();

    // Counts a collision of `vehicle` towards the level's contacts when it is the player's
    // vehicle and the level runs (see rating::ContactTally for what counts).
    void NoteContact(const engine::GameObject& vehicle, const engine::Collision& collision);
    // The result of the won level, once its panel opened; empty before.
    const std::optional<rating::LevelResult>& result() const { return result_; }

private:
    // Stages the current level from its row of the level table.
    void StageLevel();
    void PrepareLifter();
    engine::Ref<engine::GameObject> PlayerOf(const LevelEntry& entry);
    void ShowModel(const LevelModel& model);
    float TimeLimit(int level) const;
    void PlacePlayer(const engine::Vec3& position, const engine::Quat& rotation);
    void FillLookSlot(int slot);
    void StormSetUp();
    void HideForOutcome();
    void ReturnFallenPlayer();
    void KeepResult();
    int contactCount() const { return contacts_.count(); }
    engine::Routine Lightning();
    // Plays the storm's thunder after a flash.
    void RollThunder() const;

    std::vector<float> timeLimits() const { return {time.begin(), time.end()}; }
    float exposure() const { return targetExposure; }
    engine::Vec3 startPosition() const { return startPoint; }
    engine::Vec4 startRotation() const { return {startrotation.x, startrotation.y, startrotation.z, startrotation.w}; }

    float targetExposure = 1.4f;
    std::array<float, 10> time = LevelTimeLimits();
    engine::Vec3 startPoint{0, 0, 0};
    engine::Quat startrotation{1, 0, 0, 0};
    level::BodyMotion heldMotion;  // the vehicle's motion when the game was paused
    bool resultShown = false;      // an outcome panel is open
    rating::ContactTally contacts_;
    std::optional<rating::LevelResult> result_;
};

}  // namespace game
