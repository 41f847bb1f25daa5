/*
 * Turns held keys and controller axes into virtual pointers on on-screen controls. In each pass
 * every binding is compared with its slot in a parallel list: a newly wanted one looks for a
 * target that a raycast really reaches and sends a pointer down, and one no longer wanted sends
 * the matching up. Pointer ids follow from the binding's index, so several controls can be held at
 * once. Bindings read from JSON are checked on loading, so a bad entry throws there. The same pass
 * then writes the two movement axes.
 */
#include "engine/input/ControlBindings.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

// Null gives an empty list, so a binding may leave out its keys or targets; the caller decides
// whether an empty list is allowed.
std::vector<std::string> Texts(const Json& j, const std::string& where) {
    std::vector<std::string> out;
    if (j.is_null()) return out;
    if (!j.is_array()) throw std::runtime_error(where + ": expected a list of texts");
    for (const auto& item : j) {
        if (!item.is_string()) throw std::runtime_error(where + ": expected texts");
        out.push_back(item.get<std::string>());
    }
    return out;
}

// Climbs from the hit object through its parents, so a hit on a child of the control counts as a
// hit on the control. A null hit gives false.
bool IsInside(const GameObject* hit, const GameObject& target) {
    for (const GameObject* o = hit; o; o = o->parent()) {
        if (o == &target) return true;
    }
    return false;
}

}  // namespace

// The size is read from the member because the parameter has already been moved from. This relies
// on bindings_ being declared before held_.
ControlBindings::ControlBindings(std::vector<ControlBinding> bindings)
    : bindings_(std::move(bindings)), held_(bindings_.size()) {}

std::vector<ControlBinding> ControlBindings::FromJson(const Json& list) {
    if (!list.is_array()) throw std::runtime_error("control bindings: expected a list");
    std::vector<ControlBinding> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& j = list[i];
        std::string where = "control binding " + std::to_string(i);
        if (!j.is_object()) throw std::runtime_error(where + ": expected an object");
        ControlBinding b;
        b.keys = Texts(j.value("keys", Json()), where + " keys");
        b.targets = Texts(j.value("targets", Json()), where + " targets");
        if (j.contains("axis")) {
            if (!j["axis"].is_string()) throw std::runtime_error(where + " axis: expected a text");
            b.axis = j["axis"].get<std::string>();
        }
        if (j.contains("threshold")) {
            // Wanted divides by the threshold, so 0 has to be refused here.
            if (!j["threshold"].is_number() || j["threshold"].get<float>() == 0) {
                throw std::runtime_error(where + " threshold: expected a number other than 0");
            }
            b.threshold = j["threshold"].get<float>();
        }
        std::string action = j.value("action", std::string("Hold"));
        if (action == "Hold") b.action = ControlBinding::Action::Hold;
        else if (action == "Tap") b.action = ControlBinding::Action::Tap;
        else if (action == "Slider") b.action = ControlBinding::Action::Slider;
        else throw std::runtime_error(where + " action: expected Hold, Tap or Slider");
        if (j.contains("sliderValue")) {
            if (!j["sliderValue"].is_number()) throw std::runtime_error(where + " sliderValue: expected a number");
            b.sliderValue = j["sliderValue"].get<float>();
        }
        if (b.targets.empty()) throw std::runtime_error(where + ": names no target");
        out.push_back(std::move(b));
    }
    return out;
}

bool ControlBindings::Wanted(const ControlBinding& binding) const {
    for (const std::string& key : binding.keys) {
        if (Input::GetKey(key)) return true;
    }
    // Dividing lets the threshold's sign choose the direction: with -0.5, an axis at -0.8 gives
    // 1.6 and counts, while 0.8 gives -1.6 and does not. A value exactly at the threshold gives 1
    // and does not count.
    return !binding.axis.empty() && Input::GetAxis(binding.axis) / binding.threshold > 1;
}

GameObject* ControlBindings::PressableTarget(const ControlBinding& binding) const {
    auto* events = EventSystem::current();
    if (!events) return nullptr;
    for (const std::string& name : binding.targets) {
        GameObject* target = GameObject::Find(name);
        if (!target) continue;
        UiRect rect = RectTransform::CanvasRect(*target);
        if (rect.width <= 0 || rect.height <= 0) continue;
        // The ray goes through the centre, the same point Begin presses by default, so a control
        // covered there by something else is passed over for the next name.
        if (IsInside(events->Raycast(rect.Center()), *target)) return target;
    }
    return nullptr;
}

void ControlBindings::Begin(std::size_t index) {
    const ControlBinding& binding = bindings_[index];
    GameObject* target = PressableTarget(binding);
    auto* events = EventSystem::current();
    // The slot stays inactive when nothing can be pressed, so Input tries again on each pass while
    // the key is held, and the press lands once a target appears.
    if (!target || !events) return;
    Vec2 at = RectTransform::CanvasRect(*target).Center();
    auto* slider = target->GetComponent<Slider>();
    if (binding.action == ControlBinding::Action::Slider && slider) at = slider->PointForValue(binding.sliderValue);
    const int pointer = kFirstPointer + static_cast<int>(index);
    events->Deliver({PointerAction::Kind::Down, pointer, at, true});
    if (binding.action == ControlBinding::Action::Tap) {
        events->Deliver({PointerAction::Kind::Up, pointer, at, true});
        held_[index] = {true, -1};  // tapped: nothing to release, wait for the key to go up
        return;
    }
    held_[index] = {true, pointer};
}

void ControlBindings::End(std::size_t index) {
    Held& held = held_[index];
    auto* events = EventSystem::current();
    if (held.pointerId >= 0 && events) {
        // The up goes to the pointer's last known position, not to a freshly computed centre,
        // because the control may have moved since the down. The slot is cleared even when there
        // is no event system or pointer data left.
        if (const PointerEventData* data = events->PointerData(held.pointerId)) {
            events->Deliver({PointerAction::Kind::Up, held.pointerId, data->position, true});
        }
    }
    held = {};
}

void ControlBindings::Input() {
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        bool wanted = Wanted(bindings_[i]);
        if (wanted && !held_[i].active) Begin(i);
        else if (!wanted && held_[i].active) End(i);
    }
    // Inside this method `Input::` still names the class, because a name before `::` is looked up
    // among types and namespaces, not functions.
    auto key = [](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (Input::GetKey(name)) return 1.0f;
        }
        return 0.0f;
    };
    // Opposite keys cancel out, and the stick adds to the keys: D with the stick at 0.6 gives 1.6,
    // which the clamp brings back to 1. The lefty axis is subtracted, so a negative reading counts
    // as up, like W.
    float horizontal = key({"D", "Right"}) - key({"A", "Left"}) + Input::GetAxis("Gamepad leftx");
    float vertical = key({"W", "Up"}) - key({"S", "Down"}) - Input::GetAxis("Gamepad lefty");
    Input::SetAxis("Horizontal", Clamp(horizontal, -1, 1));
    Input::SetAxis("Vertical", Clamp(vertical, -1, 1));
}

}  // namespace engine
