/*
 * Runs one level from staging to result. Start reads the stored level and car, and StageLevel
 * places the vehicles and props from the level's table row; StartLevel or StartLevel1 then hands
 * over the controls and seeds the countdown. Play ends in LevelComplete, GameOver or TimeOver,
 * where the first to come sets resultShown and shuts out the rest. The Manager's flags are shared
 * with other components, while mainPlayer, settled during staging, is the vehicle that placing,
 * respawning and pausing act on. Changes of control call HideControlles and then ShowControlles,
 * which picks the buttons by the car and lifter flags.
 */
#include "game/level/PG03GamePlay.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Keys.h"
#include "game/core/Lookup.h"
#include "game/core/LevelRecords.h"
#include "game/core/Manager.h"
#include "game/core/SceneNames.h"
#include "game/level/FadeInOut.h"
#include "game/level/LevelSupport.h"
#include "game/level/LevelTable.h"
#include "game/level/Timer.h"
#include "game/services/CustomAnalytics.h"

namespace game {
namespace {

using engine::Quat;
using engine::Vec3;
using level::Place;
using level::Yaw;

// The map and the buttons are hidden by a zero scale, which leaves the objects active and keeps
// the state of their children.
const Vec3 kShown{1, 1, 1};
const Vec3 kHidden{0, 0, 0};
constexpr float kFlashSeconds = 0.2f;
constexpr float kBetweenFlashes = 5.0f;
constexpr float kSkyTurnPerSecond = 2.0f;
constexpr const char* kTypingSound = "TypingSound";
constexpr const char* kTimeAlert = "TimeAlert";
constexpr const char* kLifterSpeed = "speed";
// A vehicle this far down has left the world (its lowest ground is the sea floor, about 4 m
// below sea level) and is put back at the level's start.
constexpr float kBelowTheWorld = -50.0f;

bool IsLifterLevel(int level) {
    const LevelEntry* entry = FindLevel(level);
    return entry && entry->lifter;
}

std::string StoredLevelText() { return std::to_string(engine::Prefs::GetInt(keys::kCurrentLevel)); }

// Returns the array entry of the car stored in look slot 1 or 2 ("CustomCar1" / "CustomCar2").
long long SlotEntry(int slot) { return EntryOf(engine::Prefs::GetInt(ComposedKey(keys::kCustomCar, slot))); }

}  // namespace

// The strings are the names by which fields and methods are reached from outside the class. Some
// differ from the member bound to them (targetExposure reads exposure, startPoint reads
// startPosition), so renaming a member must leave its string as it is.
void PG03GamePlay::Describe(engine::TypeBuilder<PG03GamePlay>& t) {
    t.field("Caminfo", &PG03GamePlay::Caminfo)
        .field("mCam", &PG03GamePlay::mCam)
        .field("heliCam", &PG03GamePlay::heliCam)
        .field("lifterCam", &PG03GamePlay::lifterCam)
        .field("touchPad", &PG03GamePlay::touchPad)
        .field("map", &PG03GamePlay::map)
        .field("controlBt", &PG03GamePlay::controlBt)
        .field("carSwitchButton", &PG03GamePlay::carSwitchButton)
        .field("lifterIndicationCollider", &PG03GamePlay::lifterIndicationCollider)
        .field("lifterIndicationCollider2", &PG03GamePlay::lifterIndicationCollider2)
        .field("lifterIndicationCollider3", &PG03GamePlay::lifterIndicationCollider3)
        .field("heliUI", &PG03GamePlay::heliUI)
        .field("lifterSlider", &PG03GamePlay::lifterSlider)
        .field("mainPlayer", &PG03GamePlay::mainPlayer)
        .field("truck", &PG03GamePlay::truck)
        .field("heli", &PG03GamePlay::heli)
        .field("guards", &PG03GamePlay::guards)
        .field("heliTraffic", &PG03GamePlay::heliTraffic)
        .field("shipTraffic", &PG03GamePlay::shipTraffic)
        .field("dummyTruck", &PG03GamePlay::dummyTruck)
        .field("dummyHeli", &PG03GamePlay::dummyHeli)
        .field("parkingPoint", &PG03GamePlay::parkingPoint)
        .field("water", &PG03GamePlay::water)
        .field("rain", &PG03GamePlay::rain)
        .field("normalLight", &PG03GamePlay::normalLight)
        .field("rainLight", &PG03GamePlay::rainLight)
        .field("parkingBar", &PG03GamePlay::parkingBar)
        .field("storyPanel", &PG03GamePlay::storyPanel)
        .field("storyPanel1", &PG03GamePlay::storyPanel1)
        .field("pausePanel", &PG03GamePlay::pausePanel)
        .field("gameOverPanel", &PG03GamePlay::gameOverPanel)
        .field("timeOverPanel", &PG03GamePlay::timeOverPanel)
        .field("levelCompletePanel", &PG03GamePlay::levelCompletePanel)
        .field("gameCompletePanel", &PG03GamePlay::gameCompletePanel)
        .field("Timebg", &PG03GamePlay::Timebg)
        .field("pause", &PG03GamePlay::pause)
        .field("levelHurdles", &PG03GamePlay::levelHurdles)
        .field("cars", &PG03GamePlay::cars)
        .field("dummyLifterCars", &PG03GamePlay::dummyLifterCars)
        .field("lifterPoints", &PG03GamePlay::lifterPoints)
        .field("varloIcnAd", &PG03GamePlay::varloIcnAd)
        .field("clselvel", &PG03GamePlay::clselvel)
        .field("normal", &PG03GamePlay::normal)
        .field("rainSky", &PG03GamePlay::rainSky)
        .field("tyreMats", &PG03GamePlay::tyreMats)
        .field("lifterAnimator", &PG03GamePlay::lifterAnimator)
        .field("slider", &PG03GamePlay::slider)
        .field("currentLevel", &PG03GamePlay::currentLevel)
        .field("taskCounter", &PG03GamePlay::taskCounter)
        .field("levelStarted", &PG03GamePlay::levelStarted)
        .field("carControllesOn", &PG03GamePlay::carControllesOn)
        .field("lifterControllesOn", &PG03GamePlay::lifterControllesOn)
        .readonly("targetExposure", &PG03GamePlay::exposure)
        .readonly("time", &PG03GamePlay::timeLimits)
        .field("timerScript", &PG03GamePlay::timerScript)
        .readonly("startPoint", &PG03GamePlay::startPosition)
        .readonly("startrotation", &PG03GamePlay::startRotation)
        .readonly("contacts", &PG03GamePlay::contactCount)
        .field("fadeScript", &PG03GamePlay::fadeScript)
        .method("StartLevel", &PG03GamePlay::StartLevel)
        .method("StartLevel1", &PG03GamePlay::StartLevel1)
        .method("HideControlles", &PG03GamePlay::HideControlles)
        .method("ShowControlles", &PG03GamePlay::ShowControlles)
        .method("ChangeControllesToLifter", &PG03GamePlay::ChangeControllesToLifter)
        .method("ChangeControllesToCar", &PG03GamePlay::ChangeControllesToCar)
        .method("ChangeControlles", &PG03GamePlay::ChangeControlles)
        .method("LifterController", &PG03GamePlay::LifterController)
        .method("Respawn", &PG03GamePlay::Respawn)
        .method("Pause", &PG03GamePlay::Pause)
        .method("Resume", &PG03GamePlay::Resume)
        .method("LevelComplete", &PG03GamePlay::LevelComplete)
        .method("GameOver", &PG03GamePlay::GameOver)
        .method("TimeOver", &PG03GamePlay::TimeOver)
        .method("Replay", &PG03GamePlay::Replay)
        .method("NextLevel", &PG03GamePlay::NextLevel)
        .method("SelectVehicle", &PG03GamePlay::SelectVehicle)
        .method("GotoMenu", &PG03GamePlay::GotoMenu)
        .method("Lightning", &PG03GamePlay::Lightning);
}

// Other components, such as FirstLevelHints and FocusPause, reach the level through this handle
// and check it for null first.
void PG03GamePlay::Awake() { gamePlayScript = this; }

void PG03GamePlay::Start() {
    // The flags, time scale and sound may still hold what the last run left, such as sound paused
    // by a lost level that is being replayed, so they are reset before anything is staged.
    Manager& flags = Manager::Instance();
    flags.gameOver = false;
    flags.pause = false;
    flags.levelComplete = false;
    currentLevel = engine::Prefs::GetInt(keys::kCurrentLevel);
    engine::Time::SetTimeScale(1);
    engine::AudioSystem::Get().SetPaused(false);
    taskCounter = 0;
    levelStarted = false;
    // Levels 2 and 4 are the lifter levels of the table and get their own briefing; 1, 3 and those
    // from 5 up share the other.
    if (IsLifterLevel(currentLevel)) {
        storyPanel1->SetActive(true);
        dummyHeli->SetActive(false);
        for (engine::Ref<engine::GameObject>& object : clselvel) object->SetActive(false);
    } else if (currentLevel == 1 || currentLevel == 3 || currentLevel >= 5) {
        storyPanel->SetActive(true);
    }
    CustomAnalytics::logLevelStarted("Level_Started", std::to_string(currentLevel));
    for (engine::Ref<engine::GameObject>& hurdles : levelHurdles) hurdles->SetActive(false);
    // A car or level number outside the authored arrays stops the staging here, before any
    // slot key is written.
    mainPlayer = cars[EntryOf(engine::Prefs::GetInt(keys::kCurrentCar))];
    levelHurdles[EntryOf(currentLevel)]->SetActive(true);
    HideControlles();
    // Staging may replace mainPlayer with the truck or a look-slot car, so the activation, the
    // camera choice and the minimap target below must come after it.
    StageLevel();
    if (IsLifterLevel(currentLevel)) {
        carControllesOn = false;
        lifterControllesOn = true;
        mCam->SetActive(false);
        lifterCam->SetActive(true);
        touchPad->SetActive(true);
        parkingPoint->SetActive(false);
    } else {
        mainPlayer->SetActive(true);
        carControllesOn = true;
        lifterControllesOn = false;
        mCam->SetActive(true);
        lifterCam->SetActive(false);
    }
    if (mainPlayer == heli) {
        heliCam->SetActive(true);
        mCam->SetActive(false);
        lifterCam->SetActive(false);
    }
    // StageLevel has placed the dummy truck by now; taken earlier, the camera would get the turn
    // the truck had before staging.
    lifterCam->transform().SetRotation(dummyTruck->transform().rotation());
    level::SetMinimapPlayer(*map, mainPlayer->transform());
}

// Levels count from 1 and entries from 0, so level 1 reads time[0]. A level outside the array
// throws, which stops StartLevel and StartLevel1 before they set levelStarted.
float PG03GamePlay::TimeLimit(int level) const {
    if (level < 1 || level > static_cast<int>(time.size())) {
        throw engine::MissingReference("no time limit for level " + std::to_string(level));
    }
    return time[static_cast<std::size_t>(level - 1)];
}

// The pose is kept as well as applied, because Respawn puts the vehicle back there.
void PG03GamePlay::PlacePlayer(const Vec3& position, const Quat& rotation) {
    startPoint = position;
    startrotation = rotation;
    Place(*mainPlayer, startPoint, startrotation);
}

// Copies the chosen car's number and its look settings into the keys of one slot, so a later level
// can show or drive that car whatever is chosen by then. By the table, levels 1 and 3 fill slot 1
// and levels 2 and 4 fill slot 2; level 6 then drives slot 2 and level 7 slot 1.
void PG03GamePlay::FillLookSlot(int slot) {
    const int car = engine::Prefs::GetInt(keys::kCurrentCar);
    // Stored as the 1-based car number; SlotEntry takes off the 1 when it is read back.
    engine::Prefs::SetInt(ComposedKey(keys::kCustomCar, slot), car);
    engine::Prefs::SetInt(ComposedKey(keys::kColorModel, slot), engine::Prefs::GetInt(ComposedKey(keys::kCarColor, car)));
    engine::Prefs::SetInt(ComposedKey(keys::kTyreModel, slot), engine::Prefs::GetInt(ComposedKey(keys::kTyre, car)));
    engine::Prefs::SetInt(ComposedKey(keys::kTyreColorModel, slot),
                          engine::Prefs::GetInt(ComposedKey(keys::kTyreColor, car)));
    engine::Prefs::SetInt(ComposedKey(keys::kStickerModel, slot),
                          engine::Prefs::GetInt(ComposedKey(keys::kCurrentSticker, car)));
    engine::Prefs::SetInt(ComposedKey(keys::kStickerColorModel, slot),
                          engine::Prefs::GetInt(ComposedKey(keys::kStickerColor, car)));
}

// Turns the table row into scene state. The order matters: the player must be chosen before it is
// placed or given its look component, and the look slot is written before that component is
// switched on.
void PG03GamePlay::StageLevel() {
    const LevelEntry* entry = FindLevel(currentLevel);
    if (!entry) return;
    if (entry->lifter) PrepareLifter();
    mainPlayer = PlayerOf(*entry);
    PlacePlayer(entry->start.position, Yaw(entry->start.yaw));
    if (entry->bay) Place(*parkingPoint, entry->bay->position, Yaw(entry->bay->yaw));
    if (entry->truck) Place(*dummyTruck, entry->truck->position, Yaw(entry->truck->yaw));
    for (const LevelModel& model : entry->models) ShowModel(model);
    for (int group : entry->shownGroups) dummyLifterCars[group]->SetActive(true);
    if (entry->heliProp) {
        const Vec3 position{kPropHeliPosition[0], kPropHeliPosition[1], kPropHeliPosition[2]};
        const Vec3 euler{kPropHeliEuler[0], kPropHeliEuler[1], kPropHeliEuler[2]};
        Place(*dummyHeli, position, engine::QuatFromEuler(euler));
    }
    if (entry->fillsLookSlot != 0) FillLookSlot(entry->fillsLookSlot);
    if (entry->looks) level::EnableComponentNamed(*mainPlayer, entry->looks);
    if (entry->lifterPoint >= 0) lifterPoints[entry->lifterPoint]->SetActive(true);
    if (entry->yardIndication) lifterIndicationCollider3->SetActive(true);
    if (entry->storm) StormSetUp();
}

void PG03GamePlay::PrepareLifter() {
    // The player works the lifter from the truck: no target, no bar, its own car hidden.
    parkingPoint->SetActive(false);
    ChangeControllesToLifter();
    // Slot 1 is filled by the harbour levels, so one of them has to be played first; a stored car
    // number of 0 gives entry -1 and throws here.
    ChildAt(*dummyLifterCars[4], SlotEntry(1)).SetActive(true);
    lifterIndicationCollider->SetActive(true);
    mainPlayer->SetActive(false);
    parkingBar->SetActive(false);
}

// The slots are read from the preferences at this moment, and ChosenCar falls through to
// mainPlayer, which Start has set from the garage choice.
engine::Ref<engine::GameObject> PG03GamePlay::PlayerOf(const LevelEntry& entry) {
    switch (entry.player) {
    case LevelPlayer::Truck: return truck;
    case LevelPlayer::LookSlot1: return cars[SlotEntry(1)];
    case LevelPlayer::LookSlot2: return cars[SlotEntry(2)];
    case LevelPlayer::ChosenCar: break;
    }
    return mainPlayer;
}

void PG03GamePlay::ShowModel(const LevelModel& model) {
    engine::GameObject& group =
        model.group == LevelModel::kTruckCars ? dummyTruck->Child("Cars") : *dummyLifterCars[model.group];
    ChildAt(group, SlotEntry(model.slot)).SetActive(true);
}

// The storm levels, 5 and 9, have no prop truck in the table, so it is hidden here. The rain sky
// is set before Lightning starts, because Lightning changes the exposure of whatever sky the scene
// has at that moment.
void PG03GamePlay::StormSetUp() {
    dummyTruck->SetActive(false);
    rain->SetActive(true);
    normalLight->SetActive(false);
    rainLight->SetActive(true);
    engine::RenderSettings::SetSkybox(rainSky);
    StartCoroutine(Lightning());
}

engine::Routine PG03GamePlay::Lightning() {
    // One flash cycle after another for as long as the scene lives.
    // A scene without a sky ends the cycle with its error line.
    while (true) {
        // The sky is fetched anew for each change and not held across the waits, so a replaced sky
        // is followed. One cycle is 0.2 s of flash and 5 s of normal exposure, with the thunder at
        // the end of the flash.
        level::SceneSky()->SetFloat(engine::Material::kExposure, targetExposure);
        co_await engine::WaitForSeconds{kFlashSeconds};
        level::SceneSky()->SetFloat(engine::Material::kExposure, 1.0f);
        RollThunder();
        co_await engine::WaitForSeconds{kBetweenFlashes};
    }
}

void PG03GamePlay::RollThunder() const {
    // The thunder is optional scenery beside the rain: without it the storm is silent.
    engine::GameObject* weather = rain.Get();
    engine::GameObject* thunder = weather ? weather->FindChild("Thunder") : nullptr;
    if (auto* roll = thunder ? thunder->GetComponent<engine::AudioSource>() : nullptr) roll->Play();
}

void PG03GamePlay::Update() {
    std::shared_ptr<engine::Material> sky = engine::RenderSettings::Skybox();
    // The angle comes from the running time and is not added up, so the frame rate does not
    // matter: at 45 s it is 90. Comparing with rainSky leaves the sky of a dry level untouched.
    if (sky && sky == rainSky) sky->SetFloat(engine::Material::kRotation, kSkyTurnPerSecond * engine::Time::time());
    ReturnFallenPlayer();
}

void PG03GamePlay::ReturnFallenPlayer() {
    const Manager& flags = Manager::Instance();
    // A held or decided level is left alone: a respawn would release a body that Pause or TimeOver
    // has made kinematic.
    if (!levelStarted || flags.levelComplete || flags.gameOver || flags.pause) return;
    engine::GameObject* player = mainPlayer.Get();
    // In a lifter level the car is hidden until control goes back to it, so an inactive player is
    // not respawned.
    if (!player || !player->activeInHierarchy()) return;
    if (player->transform().position().y < kBelowTheWorld) Respawn();
}

// Ends the briefing of a driving level; StartLevel1 is its counterpart for the lifter levels.
// levelStarted is set last, since a missing component or time limit throws and must not leave a
// half-started level marked as running.
void PG03GamePlay::StartLevel() {
    level::StopSceneAudio(kTypingSound);
    storyPanel->SetActive(false);
    varloIcnAd[0]->SetActive(true);
    if (mainPlayer != heli) level::SetDriveInput(*mainPlayer, true);
    ShowControlles();
    pause->SetActive(true);
    Timebg->SetActive(true);
    timerScript->time = TimeLimit(currentLevel);
    levelStarted = true;
}

void PG03GamePlay::StartLevel1() {
    level::StopSceneAudio(kTypingSound);
    storyPanel1->SetActive(false);
    varloIcnAd[0]->SetActive(true);
    Caminfo->SetActive(true);
    if (mainPlayer != heli) level::SetDriveInput(*mainPlayer, true);
    ShowControlles();
    // ShowControlles does not switch the slider on in lifter mode, so this is done after that
    // call; Resume does the same.
    lifterSlider->SetActive(true);
    pause->SetActive(true);
    Timebg->SetActive(true);
    timerScript->time = TimeLimit(currentLevel);
    levelStarted = true;
}

void PG03GamePlay::HideControlles() {
    map->transform().SetLocalScale(kHidden);
    controlBt->transform().SetLocalScale(kHidden);
    heliUI->SetActive(false);
    lifterSlider->SetActive(false);
    // The lifter-point rule shows the car-switch button again while play goes on; behind a
    // pause or a result it stays hidden.
    carSwitchButton->transform().SetLocalScale(kHidden);
}

// carControllesOn is tested first and wins, so callers set both flags before the call. The car
// branch restores the buttons one by one, because the lifter branch hides them singly and not
// through their parent.
void PG03GamePlay::ShowControlles() {
    map->transform().SetLocalScale(kShown);
    controlBt->transform().SetLocalScale(kShown);
    engine::GameObject& controls = *controlBt;
    if (carControllesOn) {
        controls.Child("Gas").SetActive(true);
        controls.Child("Brake").SetActive(true);
        controls.Child("Right").transform().SetLocalScale(kShown);
        controls.Child("Left").transform().SetLocalScale(kShown);
        controls.Child("ChangeCameraButton").SetActive(true);
        controls.Child("Respawn").SetActive(true);
        lifterSlider->SetActive(false);
    } else if (lifterControllesOn) {
        controls.Child("Gas").SetActive(false);
        controls.Child("Brake").SetActive(false);
        controls.Child("Right").transform().SetLocalScale(kHidden);
        controls.Child("Left").transform().SetLocalScale(kHidden);
        controls.Child("ChangeCameraButton").SetActive(false);
        controls.Child("Respawn").SetActive(false);
    } else if (mainPlayer == heli) {
        controls.Child("Gas").SetActive(false);
        controls.Child("Brake").SetActive(false);
        controls.Child("Right").transform().SetLocalScale(kHidden);
        controls.Child("Left").transform().SetLocalScale(kHidden);
        if (engine::GameObject* drag = engine::GameObject::Find("MobileDrag")) drag->SetActive(false);
        heliUI->SetActive(true);
    }
    engine::AudioSystem::Get().SetPaused(false);
}

void PG03GamePlay::ChangeControllesToLifter() {
    parkingBar->SetActive(false);
    // Hide, change the flags, then show: the old set is cleared before ShowControlles picks the
    // new one by the flags.
    HideControlles();
    carControllesOn = false;
    lifterControllesOn = true;
    ShowControlles();
    lifterCam->SetActive(true);
    touchPad->SetActive(true);
    mCam->SetActive(false);
    parkingPoint->SetActive(false);
}

// Undoes ChangeControllesToLifter and also brings back what staging hid for a lifter level, the
// car itself and the bay.
void PG03GamePlay::ChangeControllesToCar() {
    // Behind the pause panel or a result the button hands nothing back.
    const Manager& flags = Manager::Instance();
    if (flags.pause || flags.levelComplete || flags.gameOver) return;
    if (currentLevel == 5) {
        ChildAt(*dummyLifterCars[1], SlotEntry(1)).SetActive(false);
    } else if (currentLevel == 4) {
        ChildAt(*dummyLifterCars[7], SlotEntry(2)).SetActive(false);
    }
    lifterIndicationCollider3->SetActive(false);
    lifterPoints[1]->SetActive(false);
    lifterPoints[7]->SetActive(false);
    carSwitchButton->transform().SetLocalScale(kHidden);
    HideControlles();
    carControllesOn = true;
    lifterControllesOn = false;
    ShowControlles();
    lifterCam->SetActive(false);
    touchPad->SetActive(false);
    mCam->SetActive(true);
    level::SetKinematic(*mainPlayer, false);
    mainPlayer->SetActive(true);
    parkingPoint->SetActive(true);
}

void PG03GamePlay::ChangeControlles() {}

void PG03GamePlay::LifterController() {
    // Above 0.6 the animator's parameter is set to 1 and below 0.4 to -1. In between, limits
    // included, nothing is written, so the last direction stays: 0.8 followed by 0.5 leaves it at
    // 1.
    const float value = slider->value();
    if (value > 0.6f) {
        level::SetAnimatorFloat(lifterAnimator, kLifterSpeed, 1.0f);
    } else if (value < 0.4f) {
        level::SetAnimatorFloat(lifterAnimator, kLifterSpeed, -1.0f);
    }
}

void PG03GamePlay::Respawn() {
    // The body is held while it is moved, so the simulation does not work against the jump. Unlike
    // in Resume, nothing hands the old velocities back afterwards.
    level::SetKinematic(*mainPlayer, true);
    Place(*mainPlayer, startPoint, startrotation);
    level::SetKinematic(*mainPlayer, false);
}

void PG03GamePlay::Pause() {
    Manager& flags = Manager::Instance();
    // A second call must not get past this line: it would read the motion of a body already held
    // and overwrite heldMotion. FocusPause relies on this when the player has paused before.
    if (flags.pause || flags.levelComplete || flags.gameOver) return;
    flags.pause = true;
    water->SetActive(false);
    HideControlles();
    Caminfo->SetActive(false);
    // Read before the body turns kinematic, because the hold takes the motion away; Resume gives
    // it back.
    heldMotion = level::MotionOf(*mainPlayer);
    level::SetKinematic(*mainPlayer, true);
    pausePanel->SetActive(true);
    engine::Time::SetTimeScale(0);
    if (IsLifterLevel(currentLevel)) dummyTruck->SetActive(false);
    CustomAnalytics::logLevelStarted("GP_Pause", StoredLevelText());
}

void PG03GamePlay::Resume() {
    Manager& flags = Manager::Instance();
    // Without a pause there is no held motion to give back, and applying an old one would jolt the
    // vehicle.
    if (!flags.pause) return;
    engine::Time::SetTimeScale(1);
    water->SetActive(true);
    flags.pause = false;
    ShowControlles();
    // The body must be simulated again before it is given its velocities, the reverse of the order
    // in Pause.
    level::SetKinematic(*mainPlayer, false);
    level::SetMotion(*mainPlayer, heldMotion);
    pausePanel->SetActive(false);
    if (IsLifterLevel(currentLevel)) {
        Caminfo->SetActive(true);
        lifterSlider->SetActive(true);
        dummyTruck->SetActive(true);
    }
    CustomAnalytics::logLevelStarted("GP_Resume", "");
}

void PG03GamePlay::HideForOutcome() {
    // From here on LevelComplete, GameOver and TimeOver return at once, so a level has one
    // outcome.
    resultShown = true;
    water->SetActive(false);
    varloIcnAd[0]->SetActive(false);
    HideControlles();
    Caminfo->SetActive(false);
}

void PG03GamePlay::LevelComplete() {
    // A lost level stays lost: a win sequence begun before the loss (a delayed completion, a
    // parking bar filling behind the game-over panel) neither wins nor unlocks anything.
    if (resultShown || Manager::Instance().gameOver) return;
    Manager::Instance().levelComplete = true;
    KeepResult();
    HideForOutcome();
    if (currentLevel == 7) {
        levelCompletePanel->SetActive(false);
        gameCompletePanel->SetActive(true);
    } else if (currentLevel == 8) {
        levelCompletePanel->SetActive(true);
        levelCompletePanel->Child("Complete").SetActive(false);
        levelCompletePanel->Child("Well").SetActive(true);
    } else {
        levelCompletePanel->SetActive(true);
    }
    truck->SetActive(false);
    dummyTruck->SetActive(false);
    const int lock = engine::Prefs::GetInt(keys::kLevelLock);
    // A win opens the next level just when it is won at the newest unlocked one: with the lock at
    // 3, winning level 3 makes it 4, while replaying level 2 changes nothing. The last step made
    // here is from 6 to 7.
    if (currentLevel == lock && lock <= 6) engine::Prefs::SetInt(keys::kLevelLock, lock + 1);
    CustomAnalytics::logLevelStarted("GP_Success", StoredLevelText());
}

void PG03GamePlay::KeepResult() {
    // The countdown stopped when the winning sequence began, so its time is the time left.
    // Without a countdown or a level of the table there is nothing to rate, and the win goes on.
    const Timer* timer = timerScript.Get();
    // TimeLimit throws for a level outside the array, and from here that would stop LevelComplete
    // before its panel opens, so the range is tested first.
    if (!timer || currentLevel < 1 || currentLevel > static_cast<int>(time.size())) return;
    const rating::LevelResult won = rating::Rate(currentLevel, timer->time, TimeLimit(currentLevel), contacts_.count());
    result_ = won;
    records::Keep(won.level, won.stars, won.secondsTaken);
    records::UpdateBonusLevels();
    engine::Log::Info("level stars " + std::to_string(won.stars) + " in " + std::to_string(won.secondsTaken) + " s, " +
                      std::to_string(won.contacts) + " contacts");
}

void PG03GamePlay::NoteContact(const engine::GameObject& vehicle, const engine::Collision& collision) {
    const Manager& flags = Manager::Instance();
    if (!levelStarted || flags.levelComplete || flags.gameOver || flags.pause) return;
    // Contacts reported for a vehicle that is not the player's are dropped before they reach the
    // count that KeepResult rates.
    if (mainPlayer.Get() != &vehicle) return;
    contacts_.Note(collision.gameObject.Id(), collision.normal, engine::Time::time());
}

void PG03GamePlay::GameOver() {
    if (resultShown) return;
    Manager::Instance().gameOver = true;
    HideForOutcome();
    engine::AudioSystem::Get().SetPaused(true);
    gameOverPanel->SetActive(true);
    if (IsLifterLevel(currentLevel)) dummyTruck->SetActive(false);
    CustomAnalytics::logLevelStarted("GP_Fail", StoredLevelText());
}

// Counts as a lost level like GameOver, but also holds the vehicle and switches off the buttons
// and the three cameras, so nothing is left to control behind the panel.
void PG03GamePlay::TimeOver() {
    if (resultShown) return;
    Manager::Instance().gameOver = true;
    HideForOutcome();
    level::StopSceneAudio(kTimeAlert);
    level::SetKinematic(*mainPlayer, true);
    engine::AudioSystem::Get().SetPaused(true);
    timeOverPanel->SetActive(true);
    truck->SetActive(false);
    dummyTruck->SetActive(false);
    controlBt->SetActive(false);
    mCam->SetActive(false);
    heliCam->SetActive(false);
    lifterCam->SetActive(false);
    CustomAnalytics::logLevelStarted("GP_TimesUP", StoredLevelText());
}

void PG03GamePlay::Replay() {
    // Pause leaves the time scale at 0, so it is set back before the scene changes; the other ways
    // out do the same.
    engine::Time::SetTimeScale(1);
    engine::LoadScene(scenes::kGamePlay);
    CustomAnalytics::logLevelStarted("GP_Replay", "");
}

void PG03GamePlay::NextLevel() {
    engine::Time::SetTimeScale(1);
    if (currentLevel == 7) {
        gameCompletePanel->SetActive(true);
    } else {
        engine::LoadScene(scenes::kLevelSelection);
    }
    const int stored = engine::Prefs::GetInt(keys::kCurrentLevel);
    // The stored level moves on by one until it reaches 8: a stored 3 becomes 4, 7 becomes 8, and
    // 8 stays.
    if (stored <= 7) engine::Prefs::SetInt(keys::kCurrentLevel, stored + 1);
    CustomAnalytics::logLevelStarted("GP_Success_Next", "");
}

void PG03GamePlay::SelectVehicle() {
    engine::Time::SetTimeScale(1);
    engine::LoadScene(scenes::kVehicleSelection);
    CustomAnalytics::logLevelStarted("GP_Fail_Vehicle", "");
}

void PG03GamePlay::GotoMenu() {
    engine::Time::SetTimeScale(1);
    engine::LoadScene(scenes::kMainMenu);
    CustomAnalytics::logLevelStarted("GP_Home", "");
}

}  // namespace game
