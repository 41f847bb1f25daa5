/*
 * Turns the player's letters into stored numbers and those numbers into the engine's key map.
 * Choose checks a letter and saves it, StoredChoice reads it back, and KeyMap builds the whole map
 * afresh from storage. Nothing is cached here, so Apply must follow each change for the engine to
 * see it.
 */
#include "game/settings/KeyBindings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/settings/Settings.h"

namespace game {
namespace {

constexpr std::array<KeyBindings::Control, 4> kControls = {
    {{"Gas", "W"}, {"Brake", "S"}, {"Left", "A"}, {"Right", "D"}}};
// Saved choices are places in this list, so reordering it or inserting a letter changes what
// existing preferences mean.
constexpr std::array<std::string_view, 23> kChoices = {"A", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
                                                       "O", "P", "Q", "S", "T", "U", "V", "W", "X", "Y", "Z"};

std::string Upper(std::string_view name) {
    std::string out(name);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string ChoiceKey(const KeyBindings::Control& control) {
    return std::string(keys::kKey) + std::string(control.name);
}

// The stored choice of a control as a key name, "" when it is the own key. A stored value that
// names no choice (text included) reads as the own key, with one error line per run and value.
std::string StoredChoice(const KeyBindings::Control& control) {
    const std::string key = ChoiceKey(control);
    if (!engine::Prefs::HasKey(key)) return "";
    // The default of -1 lies outside the valid range, so a value that cannot be read as a number
    // ends in the error branch below.
    const int index = engine::Prefs::GetInt(key, -1);
    if (index == 0) return "";
    if (index < 1 || index > static_cast<int>(kChoices.size())) {
        static std::set<std::string> reported;
        // insert reports false for a pair already in the set, which silences repeats when the key
        // is read again and again.
        if (!reported.insert(key + "=" + std::to_string(index)).second) return "";
        engine::Log::Error("settings: " + key + " holds " + std::to_string(index) + ", outside 0 to " +
                           std::to_string(kChoices.size()) + "; using " + std::string(control.ownKey));
        return "";
    }
    // Places count from 1 and the array from 0: a stored 17 reads kChoices[16], "T".
    return std::string(kChoices[static_cast<std::size_t>(index - 1)]);
}

}  // namespace

std::span<const KeyBindings::Control> KeyBindings::Controls() { return kControls; }
std::span<const std::string_view> KeyBindings::Choices() { return kChoices; }

const KeyBindings::Control* KeyBindings::FindControl(std::string_view control) {
    for (const Control& c : kControls) {
        // The pointer leads into the static table, so it stays valid and Choose can compare
        // controls by address.
        if (c.name == control) return &c;
    }
    return nullptr;
}

std::string KeyBindings::KeyFor(std::string_view control) {
    const Control* c = FindControl(control);
    if (!c) return "";
    const std::string chosen = StoredChoice(*c);
    return chosen.empty() ? std::string(c->ownKey) : chosen;
}

bool KeyBindings::Choose(std::string_view control, std::string_view key) {
    const Control* c = FindControl(control);
    if (!c) {
        engine::Log::Error("settings: there is no driving control \"" + std::string(control) + "\" to bind");
        return false;
    }
    const std::string wanted = Upper(key);
    const auto choice = std::find(kChoices.begin(), kChoices.end(), wanted);
    if (choice == kChoices.end()) {
        engine::Log::Error("settings: " + std::string(key) + " cannot work " + std::string(control));
        return false;
    }
    for (const Control& other : kControls) {
        // Compares with the key the other control uses now, not its own key: once Gas is on T,
        // Brake may take W.
        if (&other != c && KeyFor(other.name) == wanted) {
            engine::Log::Error("settings: " + wanted + " already works " + std::string(other.name));
            return false;
        }
    }
    // The own key is saved as 0 and not as its place (20 for W), so KeyMap makes no entry for it.
    if (wanted == c->ownKey) {
        UseOwnKey(control);
        return true;
    }
    // "T" sits at offset 16 and is stored as 17, which leaves 0 free to mean the own key.
    engine::Prefs::SetInt(ChoiceKey(*c), static_cast<int>(choice - kChoices.begin()) + 1);
    Apply();
    return true;
}

void KeyBindings::UseOwnKey(std::string_view control) {
    const Control* c = FindControl(control);
    if (!c) return;
    engine::Prefs::SetInt(ChoiceKey(*c), 0);
    Apply();
}

std::map<std::string, std::string> KeyBindings::KeyMap() {
    std::map<std::string, std::string> map;
    for (const Control& c : kControls) {
        const std::string chosen = StoredChoice(c);
        if (chosen.empty()) continue;
        // Plain assignment, so a chosen letter overwrites an empty entry left by an earlier
        // control. With Gas on T and Brake on W, Gas first adds T to W and W to "", then Brake
        // turns W into S.
        map[chosen] = std::string(c.ownKey);
        // With Gas on S and Brake on T, S already stands for W, and try_emplace leaves that entry
        // alone where an assignment would silence Gas.
        map.try_emplace(std::string(c.ownKey), "");  // unless it is another control's choice
    }
    return map;
}

void KeyBindings::Apply() {
    engine::Input::SetKeyMap(KeyMap());
    // The choice is saved straight to Prefs and not through Settings::Write, so Settings is
    // notified separately.
    Settings::Touch();
}

}  // namespace game
