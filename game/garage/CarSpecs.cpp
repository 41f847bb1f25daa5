#include "game/garage/CarSpecs.h"

#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/garage/LookSupport.h"

namespace game {

void CarSpecs::Describe(engine::TypeBuilder<CarSpecs>& t) {
    t.field("id", &CarSpecs::id).field("vehicleData", &CarSpecs::vehicleData);
}

void CarSpecs::Start() {
    vehicleData = &VehicleData::Find();
    for (std::string_view prefix : {keys::kCarColor, keys::kTyre, keys::kTyreColor}) {
        if (looks::SavedChoice(prefix, id) == 0) engine::Prefs::SetInt(ComposedKey(prefix, id), 1);
    }
    if (int sticker = looks::SavedChoice(keys::kCurrentSticker, id); sticker != 0) {
        looks::StickerGroup(gameObject()).GetChild(sticker - 1).SetActive(true);
    }
    if (looks::SavedChoice(keys::kStickerColor, id) == 0) engine::Prefs::SetInt(ComposedKey(keys::kStickerColor, id), 1);
    VehicleData& data = *vehicleData;
    engine::Material& tyre = looks::MaterialAt(data.tyreMats, id - 1);
    tyre.EnableKeyword(engine::Material::kDetailAlbedoMap);
    looks::MaterialAt(data.carMats, id - 1).SetColor(data.carColors[looks::SavedChoice(keys::kCarColor, id) - 1]);
    looks::SetTyreTexture(tyre, data.tyreTextures[looks::SavedChoice(keys::kTyre, id) - 1]);
    tyre.SetColor(data.tyreColors[looks::SavedChoice(keys::kTyreColor, id) - 1]);
}

}  // namespace game
