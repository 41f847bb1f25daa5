#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Tints a gameplay sticker sprite once, when it first shows, with the colour held by the
// nearest GetStickerColor above it; without one the sprite keeps its own colour.
class AssignStickerColor : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<AssignStickerColor>&) {}
    void Start() override;
};

}  // namespace game
