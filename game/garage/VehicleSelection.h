#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Array.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garage/VehicleData.h"

namespace game {

// The garage: a carousel of the five cars with a camera that glides to each car's viewpoint,
// the choice of an open car followed by a showcase and a timed loading bar, the back action,
// the 24-hour unlocking of the next car, and the paint, tyre and sticker menus of the car shown.
class VehicleSelection : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> mCam;
    engine::Array<engine::Vec3> pos;
    engine::Array<engine::Vec4> rot;  // x, y, z: Euler angles in degrees; w unused
    engine::Array<engine::Ref<engine::GameObject>> cars;
    engine::Array<engine::Ref<engine::GameObject>> allButtons;
    engine::Ref<engine::GameObject> paintData;
    engine::Ref<engine::GameObject> tyresData;
    engine::Ref<engine::GameObject> stickersData;
    engine::Ref<engine::GameObject> unlockBtn;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::GameObject> freeLook;
    engine::Ref<engine::GameObject> pivot;
    engine::Ref<engine::GameObject> carLock;
    engine::Ref<engine::GameObject> Ind;
    engine::Ref<engine::GameObject> congrats;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> Adicon;
    engine::Ref<engine::Text> loadText;
    engine::Ref<engine::Image> inner;
    engine::Ref<engine::Text> indText;
    engine::Array<engine::Vec3> freeLookPos;
    engine::Array<engine::Vec3> pivotPos;
    engine::Array<engine::Vec4> freeLookRot;
    engine::Array<engine::Vec4> pivotRot;

    static void Describe(engine::TypeBuilder<VehicleSelection>& t);

    // Hides the unlock button once every car is open.
    void Awake() override;
    // Opens the garage on the chosen car: first-visit defaults and time stamp, the car shown
    // with its lock overlay, the camera glide, the unlock check while a car is locked.
    void Start() override;
    // Runs the loading bar.
    void Update() override;

    // Shows the next car (after the fifth, the first).
    void RightButton();
    // Shows the previous car (before the first, the fifth).
    void LeftButton();
    // Chooses the shown car when it is open and starts the showcase; on a locked car runs
    // the unlock check instead.
    void SelectButton();
    // Goes back to the level selection.
    void GotoMenu();
    // Shows the loading panel and starts the bar.
    void LoadScene();
    // Starts loading the gameplay scene in the background.
    void LoadGamePlay();
    // Has no effect.
    void UnlockAllCars();

    // Open the paint, tyre or sticker menu.
    void PaintButton();
    void TyresButton();
    void StickersButton();
    // Apply choice n (the 0-based button index) to the shown car, when it is open, and save n + 1.
    void PaintCar(int n);
    void ChangeTyres(int n);
    void TyresColor(int n);
    void ChangeStickers(int n);
    void StickerColor(int n);

    // Returns the loading label for a bar position: the whole percent, truncated, then "%";
    // "100%" from a full bar on.
    static std::string PercentText(float filling);
    // Returns the unlock message for the next car in line after `elapsedHours` of waiting.
    static std::string WaitText(double elapsedHours);

    int Counter() const { return counter; }

private:
    enum class Menu { Paint, Tyres, Stickers };

    void GlideToShownCar();
    void ShowCar(int index);
    bool ShownCarLocked() const;
    void CheckForUnlock();
    void OpenMenu(Menu menu);

    float filling = 0;
    bool isOk = false;
    std::int64_t currentTime = 0;  // local date-time in ticks
    std::int64_t lastTime = 0;
    engine::Ref<VehicleData> vehicleData;
    int counter = 0;
    std::string tempSt;
};

}  // namespace game
