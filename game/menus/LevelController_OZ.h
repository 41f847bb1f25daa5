#pragma once

#include <string>

#include "engine/core/Array.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

// The level selection: one button per level on a paged list, the locks of the levels not yet
// open, a fly-in of the buttons, and, once an open level is chosen, a timed loading bar that
// runs for ten seconds before the next scene loads in the background.
class LevelController_OZ : public engine::Behaviour {
public:
    engine::Array<engine::Ref<engine::GameObject>> levelBtns;
    engine::Array<engine::Ref<engine::GameObject>> locks;
    engine::Array<engine::Ref<engine::GameObject>> Adicon;
    engine::Array<engine::Ref<engine::GameObject>> Adicon1;
    engine::Array<engine::Ref<engine::RectTransform>> btnPos;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> levelselection;
    engine::Ref<engine::Text> loadText;
    engine::Ref<engine::Image> inner;
    bool pressed = false;
    bool isOk = false;
    engine::Array<engine::Vec2> pos;
    float filling = 0;
    float delay = 0;
    int counter = 0;

    static void Describe(engine::TypeBuilder<LevelController_OZ>& t);

    // Opens the store's first levels, shows the open levels, moves to the page of the current
    // level and flies the buttons in.
    void Start() override;
    // Runs the loading bar once a level is chosen.
    void Update() override;

    // Takes the choice of level n (1-based) when it is open (up to "LevelLock", or a bonus
    // level the stars opened) and nothing was chosen yet.
    void OnClick(int n);
    // Goes back to the main menu.
    void GotoMenu();

    // Returns the page of the list that holds a level: 0 for 1-4, 1 for 5-8, 2 for 9-10, and
    // -1 for any other number.
    static int PageOf(int level);
    // Returns the loading label for a bar position: the whole percent, truncated, then "%";
    // "100%" from a full bar on.
    static std::string PercentText(float filling);

private:
    void HideOpenBonusLocks();
    void PlayBtnAnim();
    void LoadGamePlay();
};

}  // namespace game
