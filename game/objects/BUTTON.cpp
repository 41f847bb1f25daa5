/*
 * Turns the object by Speed per Update, so the frame rate sets the pace.
 */
#include "game/objects/BUTTON.h"

namespace game {

void BUTTON::Describe(engine::TypeBuilder<BUTTON>& t) { t.field("Speed", &BUTTON::Speed); }

void BUTTON::Update() { transform().Rotate({0, 0, Speed}); }

}  // namespace game
