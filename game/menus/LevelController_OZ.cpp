/*
 * Runs the level selection from the stored progress to the next scene. Start repairs the stored
 * values, hides the locks of open levels, places the list on the current level's page and flies
 * the buttons in. OnClick stores the chosen level and sets isOk, which lets Update fill the
 * loading bar, while a delayed call to LoadGamePlay reads the level back and loads the scene. The
 * bar and that call run on separate timers, and the pressed flag keeps a second choice from
 * starting another load.
 */
#include "game/menus/LevelController_OZ.h"

#include "addons/tween/Tween.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/core/LevelRecords.h"
#include "game/core/SceneNames.h"
#include "game/services/CustomAnalytics.h"

namespace game {
namespace {

constexpr float kFirstButtonDelay = 0.1f;
constexpr float kButtonStagger = 0.4f;
constexpr float kFlyTime = 1.0f;
// The bar fills at this share per second, so it is full after about 6.67 s.
constexpr float kFillRate = 0.15f;
constexpr float kLoadingSeconds = 10.0f;

}  // namespace

void LevelController_OZ::Describe(engine::TypeBuilder<LevelController_OZ>& t) {
    t.field("levelBtns", &LevelController_OZ::levelBtns)
        .field("locks", &LevelController_OZ::locks)
        .field("Adicon", &LevelController_OZ::Adicon)
        .field("Adicon1", &LevelController_OZ::Adicon1)
        .field("btnPos", &LevelController_OZ::btnPos)
        .field("loading", &LevelController_OZ::loading)
        .field("content", &LevelController_OZ::content)
        .field("levelselection", &LevelController_OZ::levelselection)
        .field("loadText", &LevelController_OZ::loadText)
        .field("inner", &LevelController_OZ::inner)
        .field("pressed", &LevelController_OZ::pressed)
        .field("isOk", &LevelController_OZ::isOk)
        .field("pos", &LevelController_OZ::pos)
        .field("filling", &LevelController_OZ::filling)
        .field("delay", &LevelController_OZ::delay)
        .field("counter", &LevelController_OZ::counter)
        .method("OnClick", &LevelController_OZ::OnClick)
        .method("GotoMenu", &LevelController_OZ::GotoMenu)
        .method("PlayBtnAnim", &LevelController_OZ::PlayBtnAnim)
        .method("LoadGamePlay", &LevelController_OZ::LoadGamePlay);
}

int LevelController_OZ::PageOf(int level) {
    if (level >= 1 && level <= 4) return 0;
    if (level >= 5 && level <= 8) return 1;
    if (level >= 9 && level <= 10) return 2;
    return -1;
}

std::string LevelController_OZ::PercentText(float filling) {
    // Update keeps adding to the fill after the bar is full, reaching about 1.5 by the end of the
    // ten seconds, so the label is capped here. Below that, 0.756 gives "75%".
    int percent = filling >= 1.0f ? 100 : static_cast<int>(filling * 100.0f);
    return std::to_string(percent) + "%";
}

void LevelController_OZ::Start() {
    // A stored 0 counts as no progress yet and becomes 1, so that the first level is open and
    // selected.
    if (engine::Prefs::GetInt(keys::kLevelLock) == 0) engine::Prefs::SetInt(keys::kLevelLock, 1);
    if (engine::Prefs::GetInt(keys::kCurrentLevel) == 0) engine::Prefs::SetInt(keys::kCurrentLevel, 1);
    // The gameplay scene may have left time frozen or the audio paused.
    engine::Time::SetTimeScale(1);
    engine::AudioSystem::Get().SetPaused(false);
    filling = 0;
    pressed = false;
    // A stored level outside 1 to 10 has no page; the counter then keeps the value it was given in
    // the scene.
    if (int page = PageOf(engine::Prefs::GetInt(keys::kCurrentLevel)); page >= 0) counter = page;
    // Entry i is the lock of level i + 1, so a stored value of 3 hides the locks of levels 1, 2
    // and 3.
    for (int i = 0; i < engine::Prefs::GetInt(keys::kLevelLock); ++i) locks[i]->SetActive(false);
    HideOpenBonusLocks();
    // The counter must be a valid index into pos, which holds one horizontal offset per page; the
    // vertical position returns to 0.
    content->transform().SetLocalPosition({pos[counter].x, 0, 0});
    PlayBtnAnim();
    CustomAnalytics::logLevelStarted("Select_Level", std::to_string(engine::Prefs::GetInt(keys::kCurrentLevel)));
}

void LevelController_OZ::HideOpenBonusLocks() {
    // The bonus levels open by stars, beside "LevelLock"; a scene with fewer locks hides what it has.
    const int open = records::UpdateBonusLevels();
    for (int i = 0; i < open; ++i) {
        // Level numbers start at 1 and lock entries at 0, hence the subtraction.
        const int entry = records::kFirstBonusLevel - 1 + i;
        if (entry < locks.Length()) locks[entry]->SetActive(false);
    }
}

void LevelController_OZ::PlayBtnAnim() {
    // The delay restarts on each run and grows per button: 0.1, 0.5, 0.9 s and so on. With ten
    // markers the last button sets off at 3.7 s and arrives at 4.7 s. There must be a button for
    // every marker, since both arrays share the index.
    delay = kFirstButtonDelay;
    for (int i = 0; i < btnPos.Length(); ++i) {
        const engine::Vec3& marker = btnPos[i]->transform().localPosition();
        tween::MoveLocal(*levelBtns[i], {marker.x, marker.y, 1.0f}, kFlyTime)
            .setDelay(delay)
            .setEase(tween::Ease::OutElastic);
        delay += kButtonStagger;
    }
}

void LevelController_OZ::OnClick(int n) {
    // A locked level does not react, and the first accepted choice holds.
    if (pressed || !records::IsOpen(n)) return;
    // Only Start clears this flag, so the choice holds until the scene is entered again.
    pressed = true;
    levelBtns[n - 1]->transform().SetLocalScale({1, 1, 1});
    // The level travels through the preferences: LoadGamePlay takes no argument and reads it from
    // there after the wait.
    engine::Prefs::SetInt(keys::kCurrentLevel, n);
    loading->SetActive(true);
    levelselection->SetActive(false);
    // The bar fills in about 6.67 s and the load begins at 10 s, so it stands at 100% for roughly
    // 3.3 s.
    isOk = true;
    Invoke("LoadGamePlay", kLoadingSeconds);
}

void LevelController_OZ::Update() {
    if (!isOk) return;
    // A timed display: it does not follow the real load.
    filling += kFillRate * engine::Time::deltaTime();
    inner->SetFillAmount(filling);
    loadText->text = PercentText(filling);
}

void LevelController_OZ::LoadGamePlay() {
    // Picking a level removes the icons in Adicon1, while going back to the menu removes those in
    // Adicon.
    for (engine::Ref<engine::GameObject>& icon : Adicon1) engine::Destroy(*icon);
    int level = engine::Prefs::GetInt(keys::kCurrentLevel);
    // Levels 1 and 3 are the two-car levels: the player picks the car in the garage first.
    engine::LoadSceneAsync(level == 1 || level == 3 ? scenes::kCarSelection : scenes::kGamePlay);
}

void LevelController_OZ::GotoMenu() {
    for (engine::Ref<engine::GameObject>& icon : Adicon) engine::Destroy(*icon);
    engine::LoadScene(scenes::kMainMenu);
    CustomAnalytics::logLevelStarted("Level_Back", "");
}

}  // namespace game
