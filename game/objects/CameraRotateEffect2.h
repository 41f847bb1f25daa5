#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The fly-around camera that circles its target sideways at a steady distance.
class CameraRotateEffect2 : public engine::Behaviour {
public:
    float speed = 0;
    engine::Ref<engine::GameObject> target;
    bool stop = false;

    static void Describe(engine::TypeBuilder<CameraRotateEffect2>& t);

    void Start() override;
    void Update() override;
};

}  // namespace game
