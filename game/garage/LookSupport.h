#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Array.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/core/Lookup.h"

namespace game {
class VehicleData;
}

// Steps shared by the components that dress car models in their saved looks.
namespace game::looks {

// The object path, under a car model, of the group whose children are the sticker designs.
inline constexpr std::string_view kStickerGroupPath = "Chassis/Body/Stickers";

// Returns the car model's sticker group; throws MissingReference when the path is missing.
engine::GameObject& StickerGroup(const engine::GameObject& car);

// Returns entry `index` of a material array; throws MissingReference past its end or when the
// entry is empty.
engine::Material& MaterialAt(engine::Array<std::shared_ptr<engine::Material>>& materials, long long index);

// Reads the saved integer under prefix + number ("CarColor" and 3 read CarColor3).
int SavedChoice(std::string_view prefix, int number);

// Gives a tyre material a texture as its main texture and in its "_DetailAlbedoMap" slot.
void SetTyreTexture(engine::Material& tyre, const std::shared_ptr<engine::Texture>& texture);

// Dresses the model on `car` (car number `id`) in the looks of look slot 1 or 2 through one
// material set: the detail keyword, the sticker design, body colour, tyre texture, tyre colour
// and, when the object carries a GetStickerColor, the sticker colour. Each lookup that fails
// throws, leaving the steps before it done.
void ApplySlotLooks(engine::GameObject& car, const VehicleData& data, int id,
                    engine::Array<std::shared_ptr<engine::Material>>& bodies,
                    engine::Array<std::shared_ptr<engine::Material>>& tyres, int slot);

}  // namespace game::looks
