#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

struct SettingRule;

// One line of the settings screen: shows a setting's value and moves it a step down or up
// (the row's minus and plus buttons), written at once so the game applies it at once.
// `format` says how the value reads: "percent" (80 %), "switch" (ON / OFF), "quality"
// (AUTO / LOW / HIGH) or "number".
class SettingRow : public engine::Component {
public:
    std::string key;                  // authored: the setting's preference key
    std::string format = "number";    // authored
    engine::Ref<engine::Text> value;  // authored: the label showing the value

    static void Describe(engine::TypeBuilder<SettingRow>& t);

    void Down();
    void Up();
    // Shows the stored value (also each time the row is shown).
    void Refresh();
    void OnEnable() override;

    // The text the row shows for `number` in `format`.
    static std::string Shown(const std::string& format, int number);

private:
    const SettingRule& Rule() const;
    void Move(int steps);
};

}  // namespace game
