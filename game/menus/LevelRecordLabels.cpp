#include "game/menus/LevelRecordLabels.h"

#include "game/core/LevelRecords.h"

namespace game {

void LevelRecordLabels::Describe(engine::TypeBuilder<LevelRecordLabels>& t) {
    t.field("labels", &LevelRecordLabels::labels).method("Refresh", &LevelRecordLabels::Refresh);
}

void LevelRecordLabels::Start() { Refresh(); }

void LevelRecordLabels::Refresh() {
    // The bonus levels the stars opened are opened first, so no line asks for stars already held.
    records::UpdateBonusLevels();
    for (int i = 0; i < labels.Length(); ++i) labels[i]->text = records::ButtonLine(i + 1);
}

}  // namespace game
