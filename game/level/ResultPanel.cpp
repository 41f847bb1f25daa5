/*
 * Copies the gameplay controller's result into the three labels when the panel is enabled; Show is
 * also registered by name and reads the result afresh on each call.
 */
#include "game/level/ResultPanel.h"

#include <string>

#include "game/core/LevelRecords.h"
#include "game/level/PG03GamePlay.h"

namespace game {

void ResultPanel::Describe(engine::TypeBuilder<ResultPanel>& t) {
    t.field("stars", &ResultPanel::stars)
        .field("timeTaken", &ResultPanel::timeTaken)
        .field("contacts", &ResultPanel::contacts)
        .method("Show", &ResultPanel::Show);
}

void ResultPanel::OnEnable() { Show(); }

void ResultPanel::Show() {
    const PG03GamePlay* play = PG03GamePlay::gamePlayScript.Get();
    // The null test comes first, so result() is reached only through a live controller.
    if (!play || !play->result()) return;
    const rating::LevelResult& won = *play->result();
    stars->text = records::StarText(won.stars);
    timeTaken->text = "TIME " + std::to_string(won.secondsTaken) + " s";
    contacts->text = "CONTACTS " + std::to_string(won.contacts);
}

}  // namespace game
