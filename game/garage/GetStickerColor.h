#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Holds the sticker colour for the sticker sprites below it; the slot components write it
// before the stickers take it.
class GetStickerColor : public engine::Behaviour {
public:
    engine::Color stickerColor = engine::Color::White();

    static void Describe(engine::TypeBuilder<GetStickerColor>& t) {
        t.field("stickerColor", &GetStickerColor::stickerColor);
    }
};

}  // namespace game
