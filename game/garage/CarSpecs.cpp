/*
 * Fills in missing choices and shows the sticker, then paints through the catalogue. The defaults
 * must come first: a choice of 0 would become entry -1 in the colour and texture lists.
 */
#include "game/garage/CarSpecs.h"

#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/garage/LookSupport.h"

namespace game {

void CarSpecs::Describe(engine::TypeBuilder<CarSpecs>& t) {
    t.field("id", &CarSpecs::id).field("vehicleData", &CarSpecs::vehicleData);
}

void CarSpecs::Start() {
    // Without a catalogue the default keys and the sticker are still done.
    vehicleData = VehicleData::Lookup();
    for (std::string_view prefix : {keys::kCarColor, keys::kTyre, keys::kTyreColor}) {
        if (looks::SavedChoice(prefix, id) == 0) engine::Prefs::SetInt(ComposedKey(prefix, id), 1);
    }
    // A design of 0 means no sticker, so it gets no default and the group is not looked up.
    if (int sticker = looks::SavedChoice(keys::kCurrentSticker, id); sticker != 0) {
        ChildAt(looks::StickerGroup(gameObject()), EntryOf(sticker)).SetActive(true);
    }
    if (looks::SavedChoice(keys::kStickerColor, id) == 0) engine::Prefs::SetInt(ComposedKey(keys::kStickerColor, id), 1);
    VehicleData& data = *vehicleData;
    const long long entry = EntryOf(id);
    engine::Material& tyre = looks::MaterialAt(data.tyreMats, entry);
    tyre.EnableKeyword(engine::Material::kDetailAlbedoMap);
    // The car number picks the material and the saved choice the colour: car 3 with choice 2 gives
    // carMats[2] the colour carColors[1].
    looks::MaterialAt(data.carMats, entry).SetColor(data.carColors[EntryOf(looks::SavedChoice(keys::kCarColor, id))]);
    looks::SetTyreTexture(tyre, data.tyreTextures[EntryOf(looks::SavedChoice(keys::kTyre, id))]);
    tyre.SetColor(data.tyreColors[EntryOf(looks::SavedChoice(keys::kTyreColor, id))]);
}

}  // namespace game
