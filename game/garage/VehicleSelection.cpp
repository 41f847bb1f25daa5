/*
 * Runs the garage screen around one index, counter, the 0-based place of the car shown. Start
 * derives it from the saved 1-based car number, the arrow buttons move it, and the lock test and
 * customisation methods read it. The number of open cars lives in the preferences under kCarLock,
 * not in a field. Choosing an open car starts a timed chain from SelectButton through LoadScene to
 * LoadGamePlay, while Update fills the bar. CheckForUnlock raises the open count once the saved
 * stamp is 24 hours old.
 */
#include "game/garage/VehicleSelection.h"

#include <cmath>
#include <limits>

#include "addons/tween/Tween.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/core/Manager.h"
#include "game/core/SceneNames.h"
#include "game/garage/FreeLookCam.h"
#include "game/garage/LookSupport.h"
#include "game/garage/SavedTime.h"
#include "game/services/CustomAnalytics.h"

namespace game {
namespace {

// The carousel always has five places, whatever the length of `cars`.
constexpr int kLastCarIndex = 4;
constexpr int kCarCount = 5;
constexpr float kGlideSeconds = 1.0f;
constexpr float kShowcaseSeconds = 4.2f;
// Longer than the bar needs to fill, so the bar stands full for about 3.3 s before the gameplay
// load is requested.
constexpr float kLoadingSeconds = 10.0f;
// The bar fills at this share per second, so it is full after about 6.67 s.
constexpr float kFillRate = 0.15f;
constexpr double kUnlockWaitHours = 24.0;
// ChangeStickers asks the sticker group for children 0 to 6, so the group of a car needs at least
// this many.
constexpr int kStickerDesigns = 7;

// Panel heights of the menus: out of view, and in view for paint and for the other two.
constexpr float kPanelHiddenY = 682.0f;
constexpr float kPaintShownY = 245.0f;
constexpr float kPanelShownY = 252.0f;
constexpr float kPanelOutSeconds = 0.3f;
constexpr float kPanelInSeconds = 0.5f;
constexpr float kViewpointSeconds = 1.5f;

engine::Vec3 Euler(const engine::Vec4& rotation) { return {rotation.x, rotation.y, rotation.z}; }

// Adds to a saved 32-bit number the way the stored value wraps: a number read from the store
// can be anything, and the sum must not overflow.
int WrappingAdd(int value, int step) { return static_cast<int>(static_cast<std::int64_t>(value) + step); }

}  // namespace

// LoadScene and LoadGamePlay are also named as text in Invoke calls, so renaming either means
// changing those strings as well.
void VehicleSelection::Describe(engine::TypeBuilder<VehicleSelection>& t) {
    t.field("mCam", &VehicleSelection::mCam)
        .field("pos", &VehicleSelection::pos)
        .field("rot", &VehicleSelection::rot)
        .field("cars", &VehicleSelection::cars)
        .field("allButtons", &VehicleSelection::allButtons)
        .field("paintData", &VehicleSelection::paintData)
        .field("tyresData", &VehicleSelection::tyresData)
        .field("stickersData", &VehicleSelection::stickersData)
        .field("unlockBtn", &VehicleSelection::unlockBtn)
        .field("loading", &VehicleSelection::loading)
        .field("freeLook", &VehicleSelection::freeLook)
        .field("pivot", &VehicleSelection::pivot)
        .field("carLock", &VehicleSelection::carLock)
        .field("Ind", &VehicleSelection::Ind)
        .field("congrats", &VehicleSelection::congrats)
        .field("content", &VehicleSelection::content)
        .field("Adicon", &VehicleSelection::Adicon)
        .field("loadText", &VehicleSelection::loadText)
        .field("inner", &VehicleSelection::inner)
        .field("indText", &VehicleSelection::indText)
        .field("freeLookPos", &VehicleSelection::freeLookPos)
        .field("pivotPos", &VehicleSelection::pivotPos)
        .field("freeLookRot", &VehicleSelection::freeLookRot)
        .field("pivotRot", &VehicleSelection::pivotRot)
        .field("filling", &VehicleSelection::filling)
        .field("isOk", &VehicleSelection::isOk)
        .field("currentTime", &VehicleSelection::currentTime)
        .field("lastTime", &VehicleSelection::lastTime)
        .field("vehicleData", &VehicleSelection::vehicleData)
        .field("counter", &VehicleSelection::counter)
        .field("tempSt", &VehicleSelection::tempSt)
        .method("RightButton", &VehicleSelection::RightButton)
        .method("LeftButton", &VehicleSelection::LeftButton)
        .method("SelectButton", &VehicleSelection::SelectButton)
        .method("GotoMenu", &VehicleSelection::GotoMenu)
        .method("LoadScene", &VehicleSelection::LoadScene)
        .method("LoadGamePlay", &VehicleSelection::LoadGamePlay)
        .method("UnlockAllCars", &VehicleSelection::UnlockAllCars)
        .method("PaintButton", &VehicleSelection::PaintButton)
        .method("TyresButton", &VehicleSelection::TyresButton)
        .method("StickersButton", &VehicleSelection::StickersButton)
        .method("PaintCar", &VehicleSelection::PaintCar)
        .method("ChangeTyres", &VehicleSelection::ChangeTyres)
        .method("TyresColor", &VehicleSelection::TyresColor)
        .method("ChangeStickers", &VehicleSelection::ChangeStickers)
        .method("StickerColor", &VehicleSelection::StickerColor);
}

std::string VehicleSelection::PercentText(float value) {
    // Update lets the value run past 1, to about 1.5 by the end of the ten seconds, so a full bar
    // is caught before the multiplication. Below that the cast truncates: 0.456 gives "45%".
    int percent = value >= 1.0f ? 100 : static_cast<int>(value * 100.0f);
    return std::to_string(percent) + "%";
}

std::string VehicleSelection::WaitText(double elapsedHours) {
    // Whole hours left, toward zero; a clock set far back still gives a number that fits.
    double left = std::trunc(kUnlockWaitHours - elapsedHours);
    left = std::fmin(std::fmax(left, -1e15), 1e15);
    const auto hours = static_cast<long long>(left);
    // One is added after truncation so that a started hour counts in full. After 22.5 hours 1.5
    // are left, which truncates to 1 and reads "2 hours."; after 23.5 hours 0.5 truncates to 0 and
    // reads "1 hour.", the singular case.
    return "This will be unlock after " + std::to_string(hours + 1) + (hours == 0 ? " hour." : " hours.");
}

// ---- carousel -----------------------------------------------------------------------------

void VehicleSelection::Awake() {
    if (engine::Prefs::GetInt(keys::kCarLock) == kCarCount) unlockBtn->SetActive(false);
}

void VehicleSelection::Start() {
    // Without a catalogue the garage still runs; only the customisation choices fail.
    vehicleData = VehicleData::Lookup();
    // Zero is taken to mean never saved, which works because both car numbers and the open count
    // start at 1.
    if (engine::Prefs::GetInt(keys::kCurrentCar) == 0) engine::Prefs::SetInt(keys::kCurrentCar, 1);
    if (engine::Prefs::GetInt(keys::kCarLock) == 0) engine::Prefs::SetInt(keys::kCarLock, 1);
    // The wait for the second car starts at the first visit.
    if (engine::Prefs::GetInt(keys::kSaveIt) == 0) {
        engine::Prefs::SetInt(keys::kSaveIt, 1);
        currentTime = savedtime::NowLocal();
        // The stamp has to be stored before the unlock check at the end of Start, which decodes
        // it.
        engine::Prefs::SetString(keys::kSavedTime, savedtime::Encode(currentTime));
    }
    // Saved car number 3 becomes index 2; SelectButton adds the 1 back when it saves.
    counter = WrappingAdd(engine::Prefs::GetInt(keys::kCurrentCar), -1);
    // The gameplay scene may have left time frozen or the audio paused.
    engine::Time::SetTimeScale(1);
    engine::AudioListener::SetPause(false);
    const int carLockValue = engine::Prefs::GetInt(keys::kCarLock);
    // The cars are switched on or off one by one, so the active states they had in the scene do
    // not matter.
    for (int i = 0; i < cars.Length(); ++i) {
        if (i == counter) {
            cars[i]->SetActive(true);
            carLock->SetActive(counter >= carLockValue);
        } else {
            cars[i]->SetActive(false);
        }
    }
    GlideToShownCar();
    engine::Log::Debug("value is:" + std::to_string(counter));
    // With a count of 1 to 4 some car is still locked. At 5 nothing is left to open, and the check
    // must not run because it would raise the count further.
    if (carLockValue <= kLastCarIndex) CheckForUnlock();
    CustomAnalytics::logLevelStarted("Player", std::to_string(engine::Prefs::GetInt(keys::kCurrentCar)));
}

// Reads pos and rot at counter, so counter must be set first and both arrays need an entry for
// each car. Position and angles are separate tweens of equal length, so they arrive together.
void VehicleSelection::GlideToShownCar() {
    const engine::Vec3 position = pos[counter];
    const engine::Vec3 angles = Euler(rot[counter]);
    tween::MoveLocal(*mCam, position, kGlideSeconds).setDelay(0).setEase(tween::Ease::Linear);
    tween::RotateLocal(*mCam, angles, kGlideSeconds).setDelay(0).setEase(tween::Ease::Linear);
}

// With an open count of 2, indexes 0 and 1 are open and 2 to 4 are locked. The count is read from
// the preferences on each call, so a car opened by CheckForUnlock counts as open at once.
bool VehicleSelection::ShownCarLocked() const { return counter >= engine::Prefs::GetInt(keys::kCarLock); }

// The caller must hide the old car first, because its index is lost here. counter is assigned
// before the lock test and the glide, which both read it.
void VehicleSelection::ShowCar(int index) {
    counter = index;
    cars[counter]->SetActive(true);
    carLock->SetActive(ShownCarLocked());
    GlideToShownCar();
}

void VehicleSelection::RightButton() {
    // The wait message belongs to the car being left, so it is taken down before the index moves.
    Ind->SetActive(false);
    cars[counter]->SetActive(false);
    ShowCar(counter + 1 > kLastCarIndex ? 0 : counter + 1);
}

void VehicleSelection::LeftButton() {
    Ind->SetActive(false);
    cars[counter]->SetActive(false);
    ShowCar(counter - 1 < 0 ? kLastCarIndex : counter - 1);
}

void VehicleSelection::SelectButton() {
    if (ShownCarLocked()) {
        CheckForUnlock();
        // This press ends here even if the check has just opened the car; it takes another press
        // to choose it.
        return;
    }
    engine::Prefs::SetInt(keys::kCurrentCar, counter + 1);
    cars[counter]->Child("RotateCam").SetActive(true);
    for (engine::Ref<engine::GameObject>& control : allButtons) control->SetActive(false);
    content->SetActive(false);
    Invoke("LoadScene", kShowcaseSeconds);
}

void VehicleSelection::LoadScene() {
    loading->SetActive(true);
    // Lets Update start moving the bar. Nothing in this class clears the flag or resets filling,
    // so the bar runs once per instance.
    isOk = true;
    Invoke("LoadGamePlay", kLoadingSeconds);
}

void VehicleSelection::Update() {
    if (!isOk) return;
    // A timed display: it does not follow the real load.
    filling += engine::Time::deltaTime() * kFillRate;
    inner->SetFillAmount(filling);
    loadText->text = PercentText(filling);
}

void VehicleSelection::LoadGamePlay() {
    if (engine::GameObject* icon = Adicon.Get()) engine::Destroy(*icon);
    engine::LoadSceneAsync(scenes::kGamePlay);
}

void VehicleSelection::GotoMenu() {
    if (engine::GameObject* icon = Adicon.Get()) engine::Destroy(*icon);
    engine::LoadScene(scenes::kLevelSelectionFromGarage);
    CustomAnalytics::logLevelStarted("Player_Back", "");
}

void VehicleSelection::UnlockAllCars() {}

// ---- unlocking ----------------------------------------------------------------------------

void VehicleSelection::CheckForUnlock() {
    tempSt = engine::Prefs::GetString(keys::kSavedTime);
    std::optional<std::int64_t> stamp = savedtime::Decode(tempSt);
    if (!stamp) {
        // Nothing opens and no panel changes; the rest of the caller goes on.
        engine::Log::Error("VehicleSelection: SavedTime \"" + tempSt + "\" is not a time stamp");
        return;
    }
    lastTime = *stamp;
    currentTime = savedtime::NowLocal();
    // Both values are local wall-clock ticks, so moving the clock during the wait moves the result
    // with it. A stamp from 10:00 yesterday gives 23 hours at 09:00 today, and a clock set to
    // before the stamp gives a negative number.
    const double elapsed = savedtime::HoursBetween(currentTime, lastTime);
    if (elapsed >= kUnlockWaitHours) {
        // Going from 2 to 3, for example, opens index 2, the next car in line.
        engine::Prefs::SetInt(keys::kCarLock, WrappingAdd(engine::Prefs::GetInt(keys::kCarLock), 1));
        // The next wait starts now; time beyond the 24 hours is not carried over.
        currentTime = savedtime::NowLocal();
        engine::Prefs::SetString(keys::kSavedTime, savedtime::Encode(currentTime));
        carLock->SetActive(false);
        Ind->SetActive(false);
        congrats->SetActive(true);
        // The sound is optional: with no such object, or no audio source on it, the unlock still
        // completes silently.
        if (engine::GameObject* sound = engine::GameObject::Find("UnlockSound")) {
            if (auto* source = sound->GetComponent<engine::AudioSource>()) source->Play();
        }
        return;
    }
    // counter equals the open count only for the next car in line. With a count of 2, index 2 gets
    // the remaining time, while 3 and 4 are told to wait for the car before them.
    const std::string message = counter == engine::Prefs::GetInt(keys::kCarLock)
                                    ? WaitText(elapsed)
                                    : std::string("This will be unlock after unlocking previous car.");
    indText->text = message;
    congrats->SetActive(false);
    // Start also runs this check while an open car is shown. Its lock overlay is off then, so the
    // text is set but the panel stays closed.
    if (carLock->activeSelf()) Ind->SetActive(true);
}

// ---- customisation ------------------------------------------------------------------------

void VehicleSelection::OpenMenu(Menu menu) {
    // This component sits on the object that the tweens below move, so it is switched off before
    // they start. When it is absent the method throws before any flag or panel has changed.
    FreeLookCam* rig = freeLook->GetComponent<FreeLookCam>();
    if (!rig) throw engine::MissingReference("no FreeLookCam on " + freeLook->Path());
    rig->SetEnabled(false);

    const bool tyres = menu == Menu::Tyres;
    Manager& flags = Manager::Instance();
    // Stickers share the paint flags: everything except the tyre menu counts as paint here.
    flags.fromPaint = !tyres;
    flags.fromPaintRot = !tyres;
    flags.fromTyre = tyres;
    flags.fromTyreRot = tyres;

    engine::GameObject* shown = nullptr;
    engine::GameObject* hidden[2] = {};
    float shownY = kPanelShownY;
    // The three panel references are dereferenced whichever menu is opened, so all of them must be
    // assigned.
    switch (menu) {
    case Menu::Paint:
        shown = &*paintData;
        hidden[0] = &*tyresData;
        hidden[1] = &*stickersData;
        shownY = kPaintShownY;
        break;
    case Menu::Tyres:
        shown = &*tyresData;
        hidden[0] = &*paintData;
        hidden[1] = &*stickersData;
        break;
    case Menu::Stickers:
        shown = &*stickersData;
        hidden[0] = &*paintData;
        hidden[1] = &*tyresData;
        break;
    }
    // A menu opened while another one slides stops the earlier slides, so a quick second tap
    // never leaves two panels in view.
    for (engine::GameObject* panel : {shown, hidden[0], hidden[1]}) tween::Cancel(*panel);
    // The other two panels leave in 0.3 s while the new one takes 0.5 s, so they are out of the
    // way before it settles.
    for (engine::GameObject* panel : hidden) {
        tween::MoveLocalY(*panel, kPanelHiddenY, kPanelOutSeconds).setEase(tween::Ease::Linear);
    }
    tween::MoveLocalY(*shown, shownY, kPanelInSeconds).setDelay(0).setEase(tween::Ease::Linear);

    // The tyre view is given in world space, the paint and sticker views in local space.
    engine::GameObject& rigObject = *freeLook;
    // The menus share position entry 0 and differ in rotation: entry 1 for tyres, entry 0 for
    // paint and stickers. freeLookRot and pivotRot therefore need two entries each.
    if (tyres) {
        tween::Move(rigObject, freeLookPos[0], kViewpointSeconds).setDelay(0).setEase(tween::Ease::Linear);
        tween::Rotate(rigObject, Euler(freeLookRot[1]), kViewpointSeconds).setDelay(0).setEase(tween::Ease::Linear);
    } else {
        tween::MoveLocal(rigObject, freeLookPos[0], kViewpointSeconds).setDelay(0).setEase(tween::Ease::Linear);
        tween::RotateLocal(rigObject, Euler(freeLookRot[0]), kViewpointSeconds).setDelay(0).setEase(tween::Ease::Linear);
    }
    tween::MoveLocal(*pivot, pivotPos[0], kViewpointSeconds).setDelay(0).setEase(tween::Ease::Linear);
    tween::RotateLocal(*pivot, Euler(pivotRot[tyres ? 1 : 0]), kViewpointSeconds).setDelay(0).setEase(tween::Ease::Linear);
}

void VehicleSelection::PaintButton() { OpenMenu(Menu::Paint); }
void VehicleSelection::TyresButton() { OpenMenu(Menu::Tyres); }
void VehicleSelection::StickersButton() { OpenMenu(Menu::Stickers); }

// Colours the catalogue's own material, so whatever else uses that material changes too. Choice n
// = 2 on the first car stores 3 under the key for car 1, which leaves 0 free to mean no choice.
// The save comes last, so a lookup that throws leaves the stored choice as it was.
void VehicleSelection::PaintCar(int n) {
    if (ShownCarLocked()) return;
    VehicleData& data = *vehicleData;
    looks::MaterialAt(data.carMats, counter).SetColor(data.carColors[n]);
    engine::Prefs::SetInt(ComposedKey(keys::kCarColor, counter + 1), n + 1);
}

// The tyre texture and the tyre colour go to the same material but are saved under separate keys,
// so changing one keeps the other.
void VehicleSelection::ChangeTyres(int n) {
    if (ShownCarLocked()) return;
    VehicleData& data = *vehicleData;
    looks::SetTyreTexture(looks::MaterialAt(data.tyreMats, counter), data.tyreTextures[n]);
    engine::Prefs::SetInt(ComposedKey(keys::kTyre, counter + 1), n + 1);
}

void VehicleSelection::TyresColor(int n) {
    if (ShownCarLocked()) return;
    VehicleData& data = *vehicleData;
    looks::MaterialAt(data.tyreMats, counter).SetColor(data.tyreColors[n]);
    engine::Prefs::SetInt(ComposedKey(keys::kTyreColor, counter + 1), n + 1);
}

void VehicleSelection::ChangeStickers(int n) {
    if (ShownCarLocked()) return;
    engine::GameObject* group = cars[counter]->FindChild(looks::kStickerGroupPath);
    if (!group) return;
    // The loop visits all the designs so that the previous one is switched off. With n = 3 only
    // child 3 stays on and 4 is saved; an n outside 0 to 6 hides them all and saves nothing. A car
    // without a sticker group has already returned, also without saving.
    for (int i = 0; i < kStickerDesigns; ++i) {
        group->GetChild(i).SetActive(i == n);
        if (i == n) engine::Prefs::SetInt(ComposedKey(keys::kCurrentSticker, counter + 1), n + 1);
    }
}

void VehicleSelection::StickerColor(int n) {
    if (ShownCarLocked()) return;
    // The colour is only saved here; the sticker sprites read it on the next frame. A button
    // past the palette saves nothing, so the sprites never look up a colour that is not there.
    if (n < 0 || n >= vehicleData->stickerColors.Length()) return;
    engine::Prefs::SetInt(ComposedKey(keys::kStickerColor, counter + 1), n + 1);
}

}  // namespace game
