/*
 * Each enable activates the panel, then copies text_to_show into the label, so changed text
 * appears at the next showing.
 */
#include "game/menus/PopUp.h"

namespace game {

void PopUp::Describe(engine::TypeBuilder<PopUp>& t) {
    t.field("pop_up_panel", &PopUp::pop_up_panel)
        .field("text_to_show", &PopUp::text_to_show)
        .field("pop_up_text", &PopUp::pop_up_text);
}

void PopUp::OnEnable() {
    pop_up_panel->SetActive(true);
    pop_up_text->text = text_to_show;
}

}  // namespace game
