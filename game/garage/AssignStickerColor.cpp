/*
 * Takes the colour from a holder further up once, at Start. The holder is looked up first, so a
 * missing sprite throws only when there is one.
 */
#include "game/garage/AssignStickerColor.h"

#include "engine/render/SpriteRenderer.h"
#include "game/garage/GetStickerColor.h"

namespace game {

void AssignStickerColor::Start() {
    GetStickerColor* holder = gameObject().GetComponentInParent<GetStickerColor>();
    if (!holder) return;
    engine::SpriteRenderer* sprite = GetComponent<engine::SpriteRenderer>();
    if (!sprite) throw engine::MissingReference("no SpriteRenderer on " + gameObject().Path());
    sprite->color = holder->stickerColor;
}

}  // namespace game
