#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/VehicleData.h"

namespace game {

// Tints a garage sticker sprite every frame with the sticker colour saved for the car of the
// nearest CarSpecs above it, so a new choice shows on the next frame.
class StickerColor : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> render;
    engine::Ref<VehicleData> vehicleData;
    engine::Ref<CarSpecs> carSpecs;

    static void Describe(engine::TypeBuilder<StickerColor>& t);
    void Start() override;
    void Update() override;
};

}  // namespace game
