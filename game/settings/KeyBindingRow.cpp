/*
 * Runs the wait for a new key as a small state machine across frames: Rebind starts it, the first
 * Update arms it, and a later Update takes the key and hands it to KeyBindings.
 */
#include "game/settings/KeyBindingRow.h"

#include "engine/input/Input.h"
#include "game/settings/KeyBindings.h"

namespace game {

void KeyBindingRow::Describe(engine::TypeBuilder<KeyBindingRow>& t) {
    t.field("control", &KeyBindingRow::control)
        .field("value", &KeyBindingRow::value)
        .readonly("waiting", &KeyBindingRow::waiting)
        .method("Rebind", &KeyBindingRow::Rebind)
        .method("UseOwnKey", &KeyBindingRow::UseOwnKey)
        .method("Refresh", &KeyBindingRow::Refresh);
}

void KeyBindingRow::Rebind() {
    waiting_ = true;
    armed_ = false;
    value->text = "PRESS A KEY";
}

void KeyBindingRow::UseOwnKey() {
    // Ends a pending wait, so the next key pressed is not taken as a choice after the reset.
    waiting_ = false;
    KeyBindings::UseOwnKey(control);
    Refresh();
}

void KeyBindingRow::Refresh() {
    const std::string key = KeyBindings::KeyFor(control);
    value->text = key.empty() ? "?" : key;
}

void KeyBindingRow::OnEnable() { Refresh(); }

// A hidden row stops listening; the prompt left in the label is replaced by OnEnable's Refresh.
void KeyBindingRow::OnDisable() { waiting_ = false; }

void KeyBindingRow::Update() {
    if (!waiting_) return;
    // The key (Enter, a pad button) that pressed the row's button is not the one chosen.
    if (!armed_) {
        armed_ = true;
        return;
    }
    const std::string pressed = engine::Input::LastKeyDown();
    if (pressed.empty()) return;
    waiting_ = false;
    if (pressed != "Escape") KeyBindings::Choose(control, pressed);
    // Replaces the prompt in every case: with the new key, or with the old one after Escape or a
    // refusal.
    Refresh();
}

}  // namespace game
