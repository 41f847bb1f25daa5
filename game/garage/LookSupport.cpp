/*
 * Turns saved 1-based choices into materials, colours and textures on a car model. ApplySlotLooks
 * ties the helpers together: SavedChoice reads a number, EntryOf steps it down, and a checked
 * lookup finds the entry.
 */
#include "game/garage/LookSupport.h"

#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/garage/GetStickerColor.h"
#include "game/garage/VehicleData.h"

namespace game::looks {

engine::GameObject& StickerGroup(const engine::GameObject& car) { return car.Child(kStickerGroupPath); }

engine::Material& MaterialAt(engine::Array<std::shared_ptr<engine::Material>>& materials, long long index) {
    const std::shared_ptr<engine::Material>& material = materials[index];
    if (!material) throw engine::MissingReference("material entry " + std::to_string(index) + " is empty");
    // This is the shared material itself, not a copy, so painting it shows on everything that uses
    // it.
    return *material;
}

int SavedChoice(std::string_view prefix, int number) { return engine::Prefs::GetInt(ComposedKey(prefix, number)); }

void SetTyreTexture(engine::Material& tyre, const std::shared_ptr<engine::Texture>& texture) {
    tyre.SetMainTexture(texture);
    tyre.SetTexture(engine::Material::kDetailAlbedoMap, texture);
}

void ApplySlotLooks(engine::GameObject& car, const VehicleData& data, int id,
                    engine::Array<std::shared_ptr<engine::Material>>& bodies,
                    engine::Array<std::shared_ptr<engine::Material>>& tyres, int slot) {
    engine::Material& tyre = MaterialAt(tyres, EntryOf(id));
    tyre.EnableKeyword(engine::Material::kDetailAlbedoMap);
    const int sticker = SavedChoice(keys::kStickerModel, slot);
    // Only switches the chosen design on; other designs in the group keep their state.
    if (sticker != 0) ChildAt(StickerGroup(car), EntryOf(sticker)).SetActive(true);
    // The car number picks the material, the slot picks the saved choice: car 3 in slot 2 with
    // choice 4 gives bodies[2] the colour carColors[3].
    MaterialAt(bodies, EntryOf(id)).SetColor(data.carColors[EntryOf(SavedChoice(keys::kColorModel, slot))]);
    SetTyreTexture(tyre, data.tyreTextures[EntryOf(SavedChoice(keys::kTyreModel, slot))]);
    tyre.SetColor(data.tyreColors[EntryOf(SavedChoice(keys::kTyreColorModel, slot))]);
    if (GetStickerColor* holder = car.GetComponent<GetStickerColor>()) {
        // Only stored here; AssignStickerColor copies it to the sprites, so it must be written
        // before their Start.
        holder->stickerColor = data.stickerColors[EntryOf(SavedChoice(keys::kStickerColorModel, slot))];
    }
}

}  // namespace game::looks
