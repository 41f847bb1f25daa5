/*
 * Moves a focus among the controls of the open panel by keys or stick, and turns submit into
 * pointer events and back into a button press. Input runs the flow: OpenPanel picks the panel,
 * Controls lists what is usable now, Enter or StartControl places the focus, then back, submit and
 * direction are tried in that order until one uses the update. SetFocus also keeps the focus
 * remembered per panel, and Render draws the ring while shown_ is set. panel_ and the keys of
 * remembered_ point into screens_, so that vector must not change while they are in use.
 */
#include "engine/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

// A slider focused takes this share of its range per step (whole-number sliders at least 1).
constexpr float kSliderStepShare = 0.1f;
// A scroll view scrolled by the keys moves this share of its hidden length per step.
constexpr float kScrollStep = 0.1f;
const Color kRingColor{1.0f, 0.82f, 0.1f, 1.0f};

Vec2 Unit(NavDirection direction) {
    switch (direction) {
        case NavDirection::Up: return {0, 1};  // canvas y grows upwards
        case NavDirection::Down: return {0, -1};
        case NavDirection::Left: return {-1, 0};
        case NavDirection::Right: return {1, 0};
        case NavDirection::None: break;
    }
    return {0, 0};
}

// A raycast may hit a child of the control, such as its label, so the walk goes up from the hit. A
// null hit is inside nothing.
bool IsInside(const GameObject* hit, const GameObject& target) {
    for (const GameObject* o = hit; o; o = o->parent()) {
        if (o == &target) return true;
    }
    return false;
}

// The scroll view around a control whose content holds it, if any.
ScrollRect* EnclosingScroll(const GameObject& control) {
    // The walk starts at the parent, so a scroll rect on the control itself does not count, and
    // the nearest usable one wins.
    for (const GameObject* o = control.parent(); o; o = o->parent()) {
        if (auto* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled() && scroll->content) return scroll;
    }
    return nullptr;
}

UiRect ViewRect(const ScrollRect& scroll) {
    if (const RectTransform* viewport = scroll.viewport.Get()) return RectTransform::CanvasRect(viewport->gameObject());
    return RectTransform::CanvasRect(scroll.gameObject());
}

// Scrolls the view the least that brings the item wholly into sight (as far as it fits).
void ScrollIntoView(ScrollRect& scroll, const GameObject& item) {
    const UiRect view = ViewRect(scroll);
    const UiRect content = RectTransform::CanvasRect(scroll.content->gameObject());
    const UiRect rect = RectTransform::CanvasRect(item);
    auto target = [](float viewStart, float viewLength, float contentStart, float contentLength, float start, float length) {
        float hidden = contentLength - viewLength;
        // -1 lies outside the valid positions and tells the caller to leave this axis alone.
        if (hidden <= 0) return -1.0f;
        // The shift is how far the content must move. With a view 0..100, content 0..300 and an
        // item 120..150, it is 100 - 150 = -50; the content would start at -50, which is position
        // 50 / 200 = 0.25. An item already in sight gives shift 0 and so the present position.
        float shift = 0;
        if (start < viewStart) shift = viewStart - start;
        else if (start + length > viewStart + viewLength) shift = (viewStart + viewLength) - (start + length);
        return Clamp((viewStart - (contentStart + shift)) / hidden, 0, 1);
    };
    if (scroll.horizontal) {
        float p = target(view.x, view.width, content.x, content.width, rect.x, rect.width);
        if (p >= 0) scroll.SetHorizontalNormalizedPosition(p);
    }
    if (scroll.vertical) {
        float p = target(view.y, view.height, content.y, content.height, rect.y, rect.height);
        if (p >= 0) scroll.SetVerticalNormalizedPosition(p);
    }
}

void StepSlider(Slider& slider, NavDirection direction) {
    float step = (slider.maxValue - slider.minValue) * kSliderStepShare;
    // SetValue rounds, so a smaller step could be lost: a range of 0..4 gives 0.4, and 2.4 would
    // round back to 2.
    if (slider.wholeNumbers) step = std::max(1.0f, std::round(step));
    // The slider's value grows along its direction; left lowers a left-to-right slider.
    bool reversed = slider.direction == SliderDirection::RightToLeft;
    // Right raises a left-to-right slider and lowers a right-to-left one; whatever is not Right
    // counts as Left, so the caller must pass one of the two.
    float sign = (direction == NavDirection::Right) != reversed ? 1.0f : -1.0f;
    slider.SetValue(slider.value() + sign * step);
}

// Vertical sliders do not count, so Left and Right move the focus off them as off a button.
bool IsHorizontalSlider(const Selectable* control) {
    const auto* slider = dynamic_cast<const Slider*>(control);
    return slider &&
           (slider->direction == SliderDirection::LeftToRight || slider->direction == SliderDirection::RightToLeft);
}

}  // namespace

UiNavigation::UiNavigation(std::vector<NavigationScreen> screens, NavigationKeys keys)
    : screens_(std::move(screens)), keys_(std::move(keys)) {}

UiNavigation* UiNavigation::current() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->GetSystem<UiNavigation>() : nullptr;
}

// A control is navigable when a pointer at its centre would reach it, or when scrolling could
// bring it there.
bool UiNavigation::IsNavigable(const Selectable& control) {
    if (!control.MayInteract()) return false;
    const GameObject& object = control.gameObject();
    const UiRect rect = RectTransform::CanvasRect(object);
    if (rect.width <= 0 || rect.height <= 0) return false;
    const Vec2 centre = rect.Center();
    // Content scrolled out of the view cannot be hit, yet must stay reachable because focusing it
    // scrolls it in. This has to come before the screen and raycast tests, which it would fail.
    if (ScrollRect* scroll = EnclosingScroll(object); scroll && !ViewRect(*scroll).Contains(centre)) return true;
    if (!RectTransform::ScreenFrame().Rect().Contains(centre)) return false;
    auto* events = EventSystem::current();
    // Something drawn over the centre takes the hit, so controls covered by a popup drop out of
    // the list.
    return events && IsInside(events->Raycast(centre), object);
}

// Returns an index into rects, or -1. The centre with the best score ahead wins; only when none
// lies ahead does the search wrap to one behind.
int UiNavigation::NeighbourIndex(const std::vector<UiRect>& rects, std::size_t from, NavDirection direction) {
    if (from >= rects.size() || direction == NavDirection::None) return -1;
    const Vec2 unit = Unit(direction);
    const Vec2 origin = rects[from].Center();
    constexpr float kAhead = 1;  // a centre this far along counts as lying that way
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    int wrap = -1;
    float wrapAlong = 0, wrapAcross = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (i == from) continue;
        const Vec2 offset = rects[i].Center() - origin;
        const float along = glm::dot(offset, unit);
        // The unit vector turned by a quarter measures the sideways offset, and the absolute value
        // treats both sides alike.
        const float across = std::abs(glm::dot(offset, Vec2(-unit.y, unit.x)));
        if (along >= kAhead) {
            // Sideways distance counts double, which favours the same row or column: 100 ahead and
            // 10 aside scores 120 and beats 60 ahead and 40 aside at 140.
            const float score = along + 2 * across;
            if (score < bestScore) {
                bestScore = score;
                best = static_cast<int>(i);
            }
        } else if (along <= -kAhead) {
            // Wrapping lands on the far end of the same row or column first.
            const float back = -along;
            // A clearly smaller sideways offset wins outright; within a tolerance of 1 the farther
            // centre wins. Right at the end of a row, with others 100 and 200 behind, goes to the
            // one at 200.
            if (across < wrapAcross - kAhead || (std::abs(across - wrapAcross) < kAhead && back > wrapAlong)) {
                wrapAcross = across;
                wrapAlong = back;
                wrap = static_cast<int>(i);
            }
        }
    }
    return best >= 0 ? best : wrap;
}

// Panels are tried in list order, so one that opens on top of another must stand before it. The
// roots are filled only together with a returned panel.
const NavigationPanel* UiNavigation::OpenPanel(std::vector<GameObject*>& roots) const {
    roots.clear();
    Engine* engine = Engine::TryGet();
    Scene* scene = engine ? engine->scenes().ActiveScene() : nullptr;
    if (!scene) return nullptr;
    for (const NavigationScreen& screen : screens_) {
        if (screen.scene != scene->name()) continue;
        for (const NavigationPanel& panel : screen.panels) {
            // An empty root stands for the whole scene and matches at once, so panels listed after
            // it are not reached.
            if (panel.root.empty()) {
                for (const auto& root : scene->roots()) roots.push_back(root.get());
                return &panel;
            }
            GameObject* object = FindByPathInLoadedScenes(panel.root);
            if (object && object->activeInHierarchy()) {
                roots.push_back(object);
                return &panel;
            }
        }
        // The first screen with this scene's name decides; a later one of the same name is not
        // tried.
        return nullptr;
    }
    return nullptr;
}

std::vector<Selectable*> UiNavigation::Controls(const std::vector<GameObject*>& roots) {
    std::vector<Selectable*> controls;
    for (GameObject* root : roots) {
        for (Selectable* control : root->GetComponentsInChildren<Selectable>()) {
            if (IsNavigable(*control)) controls.push_back(control);
        }
    }
    return controls;
}

Selectable* UiNavigation::StartControl(const NavigationPanel& panel, const std::vector<Selectable*>& controls) const {
    // Looks only among the given controls, so a path to a hidden, locked or covered one yields
    // null and the next choice gets its turn.
    auto navigableAt = [&](const std::string& path) -> Selectable* {
        GameObject* object = path.empty() ? nullptr : FindByPathInLoadedScenes(path);
        if (!object) return nullptr;
        for (Selectable* control : controls) {
            if (&control->gameObject() == object) return control;
        }
        return nullptr;
    };
    if (panel.chooseFirst) {
        std::string path;
        Engine::Guard(nullptr, "navigation start", [&] { path = panel.chooseFirst(); });
        // An empty path, or one without a navigable control, falls through to the panel's fixed
        // list.
        if (Selectable* chosen = navigableAt(path)) return chosen;
    }
    for (const std::string& path : panel.first) {
        if (Selectable* control = navigableAt(path)) return control;
    }
    // Otherwise the control nearest the top left corner.
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* control : controls) {
        Vec2 c = RectTransform::CanvasRect(control->gameObject()).Center();
        // Canvas y grows upwards, so a small x and a large y score lowest: (100, 500) gives -400
        // and beats (300, 600) at -300.
        float score = c.x - c.y;
        if (score < bestScore) {
            bestScore = score;
            best = control;
        }
    }
    return best;
}

// Null clears the focus but leaves remembered_ alone, so a panel that closes can get its last
// focus back. Passing the present control again is fine and refreshes its flag.
void UiNavigation::SetFocus(Selectable* control) {
    if (Selectable* old = focus_.Get(); old && old != control) old->SetFocused(false);
    focus_ = Ref<Selectable>(control);
    if (control) {
        // A hidden focus leaves the scroll views where the screen put them.
        if (shown_) BringIntoView(*control);
        control->SetFocused(shown_);
        if (panel_) remembered_[panel_] = focus_;
    }
}

void UiNavigation::BringIntoView(const Selectable& control) {
    if (ScrollRect* scroll = EnclosingScroll(control.gameObject())) ScrollIntoView(*scroll, control.gameObject());
}

void UiNavigation::Enter(const NavigationPanel& panel, const std::vector<Selectable*>& controls) {
    // A press still held belongs to the previous panel, so it ends before the focus moves.
    ReleasePress();
    // Must precede SetFocus, which files the focus under panel_.
    panel_ = &panel;
    Selectable* start = nullptr;
    if (auto it = remembered_.find(&panel); it != remembered_.end()) {
        Selectable* last = it->second.Get();
        // The remembered control may have been destroyed, hidden or locked since, so it has to be
        // in the present list.
        if (last && std::find(controls.begin(), controls.end(), last) != controls.end()) start = last;
    }
    // A remembered control counts as chosen and stays; a start control is provisional, and Input
    // may still replace it.
    chosen_ = start != nullptr;
    SetFocus(start ? start : StartControl(panel, controls));
}

// Runs on each Input call without an open panel, not just on the first one after a panel closes.
void UiNavigation::Leave() {
    ReleasePress();
    SetFocus(nullptr);
    panel_ = nullptr;
    roots_.clear();
    // Keys used meanwhile (Escape pausing through a binding) show the focus of the next panel.
    for (const auto* keys : {&keys_.up, &keys_.down, &keys_.left, &keys_.right, &keys_.submit, &keys_.back}) {
        if (AnyDown(*keys)) shown_ = true;
    }
    // A direction held now (the car driven into the end of a level) is no press of ours later.
    heldDirection_ = HeldDirection();
    directionOurs_ = false;
}

// An empty list gives false here and in AnyDown, so an action without keys does not fire.
bool UiNavigation::AnyHeld(const std::vector<std::string>& keys) const {
    return std::any_of(keys.begin(), keys.end(), [](const std::string& key) { return Input::IsKeyHeld(key); });
}

bool UiNavigation::AnyDown(const std::vector<std::string>& keys) const {
    return std::any_of(keys.begin(), keys.end(), [](const std::string& key) { return Input::GetKeyDown(key); });
}

// Yields one direction at a time, tested in a fixed order: with up and right both held the result
// is Up.
NavDirection UiNavigation::HeldDirection() const {
    const float x = keys_.stickX.empty() ? 0 : Input::GetRawAxis(keys_.stickX);
    const float y = keys_.stickY.empty() ? 0 : Input::GetRawAxis(keys_.stickY);
    const float t = keys_.stickThreshold;
    // Stick y runs against canvas y: with a threshold of 0.5, a reading of -0.7 means Up.
    if (AnyHeld(keys_.up) || y < -t) return NavDirection::Up;
    if (AnyHeld(keys_.down) || y > t) return NavDirection::Down;
    if (AnyHeld(keys_.left) || x < -t) return NavDirection::Left;
    if (AnyHeld(keys_.right) || x > t) return NavDirection::Right;
    return NavDirection::None;
}

void UiNavigation::ClaimDirection(NavDirection direction) {
    const std::vector<std::string>* keys = nullptr;
    switch (direction) {
        case NavDirection::Up: keys = &keys_.up; break;
        case NavDirection::Down: keys = &keys_.down; break;
        case NavDirection::Left: keys = &keys_.left; break;
        case NavDirection::Right: keys = &keys_.right; break;
        case NavDirection::None: return;
    }
    // Claims each key bound to the direction, whichever of them is held, and both stick axes.
    for (const std::string& key : *keys) Input::Claim(key);
    if (!keys_.stickX.empty()) Input::ClaimAxis(keys_.stickX);
    if (!keys_.stickY.empty()) Input::ClaimAxis(keys_.stickY);
}

// A step does one thing: it shows a hidden focus, changes a slider, moves the focus or scrolls the
// panel.
void UiNavigation::Step(NavDirection direction, const std::vector<Selectable*>& controls) {
    ClaimDirection(direction);
    Selectable* focus = focus_.Get();
    if (!shown_) {
        shown_ = true;  // the first press shows where the focus is
        // SetFocus does not scroll while the focus is hidden, so that is made up for here.
        if (focus) BringIntoView(*focus);
        return;
    }
    if (focus && IsHorizontalSlider(focus) && (direction == NavDirection::Left || direction == NavDirection::Right)) {
        StepSlider(static_cast<Slider&>(*focus), direction);
        return;
    }
    auto at = std::find(controls.begin(), controls.end(), focus);
    // Without a listed focus there is nothing to move from. During a press, for example, Input
    // leaves a lost focus in place.
    if (at == controls.end()) return;
    chosen_ = true;
    std::vector<UiRect> rects;
    rects.reserve(controls.size());
    // Same order as controls, so the index found below fits both.
    for (const Selectable* control : controls) rects.push_back(RectTransform::CanvasRect(control->gameObject()));
    int next = NeighbourIndex(rects, static_cast<std::size_t>(at - controls.begin()), direction);
    if (next >= 0) SetFocus(controls[static_cast<std::size_t>(next)]);
    else ScrollPanel(direction);
}

// Moves the usable scroll views under the panel's roots that scroll along this axis. Positions are
// clamped, so 0.95 plus a step of 0.1 ends at 1.
void UiNavigation::ScrollPanel(NavDirection direction) {
    const bool vertical = direction == NavDirection::Up || direction == NavDirection::Down;
    // Up shows more of the top (position 1), right more of the right end.
    const float step = (direction == NavDirection::Up || direction == NavDirection::Right) ? kScrollStep : -kScrollStep;
    for (const Ref<GameObject>& root : roots_) {
        GameObject* object = root.Get();
        // A handler may have destroyed a root since Input stored it.
        if (!object) continue;
        for (ScrollRect* scroll : object->GetComponentsInChildren<ScrollRect>()) {
            if (!scroll->isActiveAndEnabled() || !scroll->content) continue;
            if (vertical && scroll->vertical) scroll->SetVerticalNormalizedPosition(Clamp(scroll->verticalNormalizedPosition() + step, 0, 1));
            if (!vertical && scroll->horizontal) {
                scroll->SetHorizontalNormalizedPosition(Clamp(scroll->horizontalNormalizedPosition() + step, 0, 1));
            }
        }
    }
}

// A new direction steps at once, then after repeatDelay, then every repeatInterval: with 0.4 and
// 0.1 seconds the steps fall at about 0, 0.4 and 0.5.
void UiNavigation::HandleDirection(const std::vector<Selectable*>& controls) {
    NavDirection held = HeldDirection();
    if (held != heldDirection_) {
        heldDirection_ = held;
        directionOurs_ = held != NavDirection::None;
        repeatIn_ = keys_.repeatDelay;
        if (directionOurs_) Step(held, controls);
        return;
    }
    // A direction held since before the panel opened stays without effect until it is released or
    // changed.
    if (!directionOurs_) return;
    // Unscaled time keeps the repeat going in a pause menu, where game time may stand still.
    repeatIn_ -= Engine::Get().time().unscaledDeltaTime;
    if (repeatIn_ <= 0) {
        // Adding keeps the overshoot, so the pace stays even: -0.02 plus 0.1 leaves 0.08 until the
        // next step.
        repeatIn_ += keys_.repeatInterval;
        Step(held, controls);
    }
}

void UiNavigation::ReleasePress() {
    if (!pressing_) return;
    // Cleared before the up is delivered, so a handler that leads back here finds nothing left to
    // release.
    pressing_ = false;
    if (auto* events = EventSystem::current(); events && events->IsPointerDown(kPointer)) {
        events->Deliver({PointerAction::Kind::Up, kPointer, pressPoint_, true});
    }
}

// Submit acts as a pointer: down when the key goes down, up when the last submit key is let go.
// Returns true when it used this update, which keeps HandleDirection from running.
bool UiNavigation::HandleSubmit() {
    if (pressing_ && !AnyHeld(keys_.submit)) {
        ReleasePress();
        return true;
    }
    if (pressing_ || !AnyDown(keys_.submit)) return false;
    for (const std::string& key : keys_.submit) Input::Claim(key);
    shown_ = true;
    Selectable* focus = focus_.Get();
    auto* events = EventSystem::current();
    // A slider takes a press as a value, so a press at its centre would jump it to the middle of
    // its range; submit leaves sliders alone.
    if (!focus || !events || dynamic_cast<Slider*>(focus)) return true;
    chosen_ = true;
    // Scrolling moves the control, so it comes before the press point is read.
    BringIntoView(*focus);
    pressPoint_ = RectTransform::CanvasRect(focus->gameObject()).Center();
    // Set before the down is delivered, so that a handler closing the panel can already release
    // the press.
    pressing_ = true;
    events->Deliver({PointerAction::Kind::Down, kPointer, pressPoint_, true});
    return true;
}

// Returns true once a back key goes down, even if there is no button to press, so a key bound to
// both back and submit does not also submit.
bool UiNavigation::HandleBack(const NavigationPanel& panel) {
    if (!AnyDown(keys_.back) && !AnyDown(panel.moreBackKeys)) return false;
    for (const std::string& key : keys_.back) Input::Claim(key);
    for (const std::string& key : panel.moreBackKeys) Input::Claim(key);
    shown_ = true;
    if (panel.back.empty()) return true;
    GameObject* object = FindByPathInLoadedScenes(panel.back);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button) {
        Log::Error("navigation: no button at " + panel.back + " to go back with");
        return true;
    }
    // The button's handler may close this panel, so a held submit ends first.
    ReleasePress();
    Engine::Guard(button, "Back", [&] { button->Press(); });
    return true;
}

void UiNavigation::Input() {
    std::vector<GameObject*> roots;
    const NavigationPanel* panel = OpenPanel(roots);
    if (!panel) {
        Leave();
        return;
    }
    // A changed press count hides the ring until a navigation key is used again.
    if (auto* events = EventSystem::current(); events && events->playerPresses() != seenPresses_) {
        seenPresses_ = events->playerPresses();
        shown_ = false;
    }
    std::vector<Selectable*> controls = Controls(roots);
    // ScrollPanel reads these later in the same call.
    roots_.assign(roots.begin(), roots.end());
    if (panel_ != panel) Enter(*panel, controls);
    // A control that went away (hidden, locked, covered) hands the focus on; one the player
    // has not chosen yet follows the start control as the panel settles.
    Selectable* focus = focus_.Get();
    const bool gone = !focus || std::find(controls.begin(), controls.end(), focus) == controls.end();
    // During a press the focus stays put, so it does not jump before the key is released.
    if (!pressing_ && (gone || !chosen_)) {
        // With no controls the start is null, which clears the focus.
        if (Selectable* start = StartControl(*panel, controls); start != focus) SetFocus(start);
    }
    if (!HandleBack(*panel) && !HandleSubmit()) HandleDirection(controls);
    // Read afresh, because the handlers above may have moved or destroyed the focus or changed
    // shown_.
    if (Selectable* now = focus_.Get()) now->SetFocused(shown_);
}

void UiNavigation::Render() {
    Selectable* focus = focus_.Get();
    if (!shown_ || !focus || !focus->isActiveAndEnabled()) return;
    UiRect r = RectTransform::CanvasRect(focus->gameObject());
    const float g = kRingGap, w = kRingWidth;
    // The ring lies outside the control: with a gap of 4 and a width of 3, a 100 by 40 rect gets
    // an outer rect of 114 by 54.
    const UiRect outer{r.x - g - w, r.y - g - w, r.width + 2 * (g + w), r.height + 2 * (g + w)};
    auto edge = [](const UiRect& rect) {
        OverlayItem item;
        item.rect = rect;
        item.fill = kRingColor;
        Overlay::Add(std::move(item));
    };
    edge({outer.x, outer.y, outer.width, w});                       // bottom
    edge({outer.x, outer.y + outer.height - w, outer.width, w});    // top
    // The side edges leave out the corners, which the top and bottom edges already cover.
    edge({outer.x, outer.y + w, w, outer.height - 2 * w});          // left
    edge({outer.x + outer.width - w, outer.y + w, w, outer.height - 2 * w});  // right
}

void UiNavigation::SceneUnloading(Scene& /*scene*/) {
    ReleasePress();
    // The remembered controls belong to the scene that is going away.
    remembered_.clear();
    panel_ = nullptr;  // the next scene's panel starts afresh, even when it is the same one
}

}  // namespace engine
