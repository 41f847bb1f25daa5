#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class GameObject;

enum class NavDirection { None, Up, Down, Left, Right };

// A part of a screen the focus moves in while it is open (active in the hierarchy).
struct NavigationPanel {
    // "/Canvas/PausePanel": its controls are the ones the focus visits. Empty: every object of
    // the scene, always open (a screen whose controls sit under several canvases).
    std::string root;
    // Paths of the controls to start on, tried in order; the first one that can take the
    // focus wins. `chooseFirst`, when set, is asked first (the screen's state decides).
    std::vector<std::string> first;
    std::function<std::string()> chooseFirst;
    // The button that "back" presses (its onClick, as a click would run it); empty: none.
    std::string back;
    // Keys that go back here besides the usual ones (the pause key closing the pause panel).
    std::vector<std::string> moreBackKeys;
};

// The panels of one scene, topmost first: the first open one has the focus. A scene with no
// open panel (the gameplay scene while the car is driven) leaves the keys to the game.
struct NavigationScreen {
    std::string scene;
    std::vector<NavigationPanel> panels;
};

// Which keys and controller inputs move, press and go back. Controller buttons are the key
// names the platform gives them ("Gamepad a").
struct NavigationKeys {
    std::vector<std::string> up{"Up", "W", "Gamepad dpup"};
    std::vector<std::string> down{"Down", "S", "Gamepad dpdown"};
    std::vector<std::string> left{"Left", "A", "Gamepad dpleft"};
    std::vector<std::string> right{"Right", "D", "Gamepad dpright"};
    std::vector<std::string> submit{"Return", "Keypad Enter", "Space", "Gamepad a"};
    std::vector<std::string> back{"Escape", "Gamepad b"};
    std::string stickX = "Gamepad leftx";  // right is positive
    std::string stickY = "Gamepad lefty";  // down is positive
    float stickThreshold = 0.5f;
    float repeatDelay = 0.4f;      // unscaled seconds a held direction waits before repeating
    float repeatInterval = 0.12f;  // and then between steps
};

// Moves a focus over the controls of the open panel with the keyboard or a controller, and
// presses them. The focus visits the active, interactable controls a pointer could reach
// (or that a scroll view would bring into sight) and steps to the nearest one in the pressed
// direction, wrapping round to the far side when there is none (a panel with one control
// scrolls its scroll views instead, so a long text can be read). Submit holds a pointer of its
// own on the focused control for as long as the key is down, so the press and the click run
// exactly as a finger's would; on a slider, left and right change the value instead. Back
// presses the panel's back button. Keys the navigation acts on are claimed (Input::Claim), so
// the game's own bindings do not act on them as well.
//
// The focus is shown as a ring once the keyboard or controller is used, and hidden again when
// the mouse or a finger presses; while it is hidden the first direction only shows it again.
class UiNavigation : public EngineSystem {
public:
    // The pointer submit presses with: below the ones the platform, input scripts and key
    // bindings number from 0 upwards, so it is never one of theirs.
    static constexpr int kPointer = -1;
    static constexpr float kRingWidth = 4;
    static constexpr float kRingGap = 4;

    explicit UiNavigation(std::vector<NavigationScreen> screens, NavigationKeys keys = {});

    // Returns the running engine's navigation, or nullptr.
    static UiNavigation* current();

    void Input() override;
    void Render() override;
    void SceneUnloading(Scene& scene) override;

    // The control holding the focus (nullptr while no panel is open), and whether it shows.
    Selectable* focused() const { return focus_.Get(); }
    bool focusShown() const { return shown_ && focus_.Get() != nullptr; }

    // True when the focus may rest on the control now: active, interactable, with a size, and
    // either reachable by a pointer at its centre on screen or hidden only by its scroll view.
    static bool IsNavigable(const Selectable& control);
    // Returns the index of the rectangle the focus goes to from rects[from] in a direction:
    // the nearest whose centre lies that way (distance along the direction plus twice the
    // distance across it), else, wrapping, the farthest the other way with the least offset
    // across; -1 when there is no other rectangle.
    static int NeighbourIndex(const std::vector<UiRect>& rects, std::size_t from, NavDirection direction);

private:
    const NavigationPanel* OpenPanel(std::vector<GameObject*>& roots) const;
    static std::vector<Selectable*> Controls(const std::vector<GameObject*>& roots);
    Selectable* StartControl(const NavigationPanel& panel, const std::vector<Selectable*>& controls) const;
    void Enter(const NavigationPanel& panel, const std::vector<Selectable*>& controls);
    void Leave();
    void SetFocus(Selectable* control);
    static void BringIntoView(const Selectable& control);
    NavDirection HeldDirection() const;
    void HandleDirection(const std::vector<Selectable*>& controls);
    void Step(NavDirection direction, const std::vector<Selectable*>& controls);
    void ScrollPanel(NavDirection direction);
    bool HandleSubmit();
    bool HandleBack(const NavigationPanel& panel);
    void ReleasePress();
    void ClaimDirection(NavDirection direction);
    bool AnyHeld(const std::vector<std::string>& keys) const;
    bool AnyDown(const std::vector<std::string>& keys) const;

    std::vector<NavigationScreen> screens_;
    NavigationKeys keys_;
    const NavigationPanel* panel_ = nullptr;  // the open panel
    std::vector<Ref<GameObject>> roots_;      // and the objects it spans, this frame
    Ref<Selectable> focus_;
    std::map<const NavigationPanel*, Ref<Selectable>> remembered_;  // last focus of each panel
    bool shown_ = false;
    // False until the player moves or presses in the open panel: until then the focus follows
    // the panel's start control, which may only become reachable as the panel flies in.
    bool chosen_ = false;
    unsigned long long seenPresses_ = 0;
    NavDirection heldDirection_ = NavDirection::None;
    bool directionOurs_ = false;  // the held direction went down while a panel had the focus
    float repeatIn_ = 0;
    bool pressing_ = false;
    Vec2 pressPoint_{0, 0};
};

}  // namespace engine
