/*
 * Connects one row of the screen to one SettingRule, found by the authored key. A button press
 * reads the stored value, writes the moved one and then reads again for the label, so the row
 * shows what was really stored.
 */
#include "game/settings/SettingRow.h"

#include "engine/core/Errors.h"
#include "game/settings/Settings.h"

namespace game {

void SettingRow::Describe(engine::TypeBuilder<SettingRow>& t) {
    t.field("key", &SettingRow::key)
        .field("format", &SettingRow::format)
        .field("value", &SettingRow::value)
        .method("Down", &SettingRow::Down)
        .method("Up", &SettingRow::Up)
        .method("Refresh", &SettingRow::Refresh);
}

// Throws for a key without a rule, so Move fails before it writes anything.
const SettingRule& SettingRow::Rule() const {
    const SettingRule* rule = Settings::Find(key);
    if (!rule) throw engine::MissingReference("no setting is stored under \"" + key + "\"");
    return *rule;
}

std::string SettingRow::Shown(const std::string& format, int number) {
    if (format == "percent") return std::to_string(number) + " %";
    if (format == "switch") return number ? "ON" : "OFF";
    if (format == "quality") {
        static const char* const kNames[] = {"AUTO", "LOW", "HIGH"};
        // A number without a name is shown as digits, which also keeps the index inside the array.
        return number >= 0 && number <= 2 ? kNames[number] : std::to_string(number);
    }
    return std::to_string(number);
}

void SettingRow::Move(int steps) {
    const SettingRule& rule = Rule();
    const int now = Settings::Read(rule);
    // A switch flips whichever button is pressed.
    Settings::Write(rule, format == "switch" ? (now ? 0 : 1) : now + steps * rule.step);
    Refresh();
}

void SettingRow::Down() { Move(-1); }
void SettingRow::Up() { Move(1); }

void SettingRow::Refresh() { value->text = Shown(format, Settings::Read(Rule())); }

void SettingRow::OnEnable() { Refresh(); }

}  // namespace game
