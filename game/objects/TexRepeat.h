#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
namespace game {

// Scrolls the main texture of its own material along u without end.
class TexRepeat : public engine::Behaviour {
public:
    float speed = 0;
    std::shared_ptr<engine::Material> mat;
    static void Describe(engine::TypeBuilder<TexRepeat>& t);

    void Start() override;
    void Update() override;
};

}  // namespace game
