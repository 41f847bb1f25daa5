#pragma once

#include <memory>

#include "engine/core/Array.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace game {

// The catalogue of car looks: three parallel sets of body and tyre materials (one entry per
// car number), the body, tyre and sticker colour palettes and the tyre textures. It lives for
// the whole run once made: the garage and the gameplay scene change the same materials.
class VehicleData : public engine::Behaviour {
public:
    // The prefab that holds the one catalogue of a run.
    static constexpr const char* kPrefab = "prefabs/cars/VehicleData.json";

    engine::Array<std::shared_ptr<engine::Material>> carMats;
    engine::Array<std::shared_ptr<engine::Material>> carMats2;
    engine::Array<std::shared_ptr<engine::Material>> carMats3;
    engine::Array<std::shared_ptr<engine::Material>> tyreMats;
    engine::Array<std::shared_ptr<engine::Material>> tyreMats2;
    engine::Array<std::shared_ptr<engine::Material>> tyreMats3;
    engine::Array<engine::Color> carColors;
    engine::Array<engine::Color> tyreColors;
    engine::Array<engine::Color> stickerColors;
    engine::Array<std::shared_ptr<engine::Texture>> tyreTextures;

    static void Describe(engine::TypeBuilder<VehicleData>& t);

    // Returns the first live catalogue of the loaded scenes; when there is none, makes the
    // run's catalogue from kPrefab (kept alive across loads) and returns it. Throws
    // MissingReference when the prefab cannot be built.
    static VehicleData& Find();
    // The same for readers that go on without a catalogue: when none can be made, writes the
    // reason to the error log and returns an empty reference, which fails where it is used.
    static engine::Ref<VehicleData> Lookup();

    // Keeps the catalogue alive across scene loads; a second catalogue removes itself, so
    // scenes that carry one do not pile up copies.
    void Awake() override;
};

}  // namespace game
