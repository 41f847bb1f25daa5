#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Makes a button pulse between its authored scale and targetScale for as long as it lives.
class ScaleBtnEffect : public engine::Behaviour {
public:
    engine::Vec3 targetScale{1, 1, 1};

    static void Describe(engine::TypeBuilder<ScaleBtnEffect>& t);

    void Start() override;
};

}  // namespace game
