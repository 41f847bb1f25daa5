/*
 * Start caches the sprite renderer, the catalogue and the CarSpecs above. Update then reads the
 * saved choice afresh each frame through those references, so all three must be resolved before it
 * first runs.
 */
#include "game/garage/StickerColor.h"

#include "game/core/Keys.h"
#include "game/garage/LookSupport.h"

namespace game {

void StickerColor::Describe(engine::TypeBuilder<StickerColor>& t) {
    t.field("render", &StickerColor::render)
        .field("vehicleData", &StickerColor::vehicleData)
        .field("carSpecs", &StickerColor::carSpecs);
}

void StickerColor::Start() {
    render = GetComponent<engine::SpriteRenderer>();
    vehicleData = &VehicleData::Find();
    carSpecs = gameObject().GetComponentInParent<CarSpecs>();
}

void StickerColor::Update() {
    render->color = vehicleData->stickerColors[EntryOf(looks::SavedChoice(keys::kStickerColor, carSpecs->id))];
}

}  // namespace game
